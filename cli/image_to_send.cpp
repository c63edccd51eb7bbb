/*
 * Prepares a configuration file to be written exactly as it is stored, and picks the band it is
 * encoded in. imageToSend loads the file, builds its lines into a scratch buffer only to see that
 * they build, then runs the send check, and each failure message names the file in quotes.
 * bandChoiceFor tries the image's own band, then the settings file, then the model's default, then
 * band 1.
 */
#include "cli/image_to_send.h"

#include "files/image_file.h"
#include "files/settings_file.h"
#include "image/configuration.h"
#include "image/send_check.h"
#include "image/radio_models.h"

namespace qzt::cli {

BandChoice bandChoiceFor(const ScannerImage& image) {
    const ImageSelections selections = selectionsFromImage(image);
    if (selections.bandIndex) return {*selections.bandIndex, ""};
    const Result<Settings> settings = readSettings(kSettingsFileName);
    // The settings file's band counts only when the file was read and bandFor knows that index.
    if (settings.ok && qzt::bandFor(settings.value.bandIndex))
        return {settings.value.bandIndex, std::string("the band ") + kSettingsFileName + " selects"};
    const RadioModel* model = selections.radioType ? radioModelFor(*selections.radioType) : nullptr;
    if (model) return {model->defaultBandIndex, "the model's default band"};
    return {1, "the default band"};
}

int bandToEncodeIn(const ScannerImage& image) { return bandChoiceFor(image).index; }

Result<ScannerImage> imageToSend(const std::filesystem::path& file) {
    using Prepared = Result<ScannerImage>;
    const std::string name = "\"" + file.string() + "\"";
    ScannerImage image;
    if (FileResult loaded = loadImageFile(file, image); !loaded.ok) return Prepared::failure(loaded.error);
    LineBuffer check;
    if (FileResult built = buildLines(image, check, kReadImageLines); !built.ok)
        return Prepared::failure(name + ": " + built.error);
    if (const SendCheck check = checkImageToSend(image); !check.ok())
        return Prepared::failure(name + ": " + check.reason + " Nothing was written to the scanner.");
    return Prepared::success(std::move(image));
}

}  // namespace qzt::cli
