/*
 * Turns the two model codes from cell 4 into one warning sentence, or an empty string when no
 * mismatch can be shown.
 */
#include "image/model_match.h"

#include "image/radio_models.h"

namespace qzt {

namespace {

// "a Mini Scanner", "an FM Scanner".
std::string withArticle(std::string_view model) {
    // Only "FM Scanner" starts with 'F', so it alone takes "an".
    return (model.front() == 'F' ? "an " : "a ") + std::string(model);
}

}  // namespace

std::string modelMismatch(const std::string& configurationCode, const std::string& radioCode) {
    if (configurationCode.empty()) return {};
    const RadioModel* configuration = radioModelForCode(configurationCode);
    if (!configuration)
        return "The configuration's model code (cell 4) is " + configurationCode +
               ", which is neither a Mini Scanner's nor an FM Scanner's.";
    const RadioModel* radio = radioModelForCode(radioCode);
    // Comparing modelIndex means the UHF and VHF rows of one model never count as a mismatch; an
    // unknown radio code says nothing.
    if (!radio || radio->modelIndex == configuration->modelIndex) return {};
    return "The configuration is for " + withArticle(configuration->modelName) + ", but the scanner is " +
           withArticle(radio->modelName) + ".";
}

}  // namespace qzt
