/*
 * Runs the checks made before a write or save, and turns each failure into a SendCheck carrying
 * the problem, the reason and, for a bad cell, its index. The image-only check tests validity
 * before cells, so an image that is not valid never reports a cell. The encode variants first
 * encode the configuration and refuse a non-numeric squelch before any cell is looked at.
 */
#include "image/send_check.h"

#include "image/configuration_model.h"
#include "image/sent_cells.h"

namespace qzt {

namespace {
SendCheck refused(SendCheck::Problem problem, std::string_view reason, int cell = -1) {
    return {problem, cell, std::string(reason)};
}

SendCheck checkCells(const ScannerImage& image) {
    // Only the cells a write sends are checked, as firstMalformedPacketCell bounds them; the
    // reason quotes that cell's text.
    if (const int bad = firstMalformedPacketCell(image); bad >= 0)
        return refused(SendCheck::Problem::MalformedCell, malformedCellReason(bad, image[bad]), bad);
    return {};
}
}  // namespace

SendCheck checkValid(const ScannerImage& image) {
    if (!image.isValid()) return refused(SendCheck::Problem::NotValid, kNotValidReason);
    return {};
}

SendCheck checkImageToSend(const ScannerImage& image) {
    if (SendCheck valid = checkValid(image); !valid.ok()) return valid;
    return checkCells(image);
}

SendCheck encodeToSend(const Configuration& configuration, ScannerImage& image, bool cells) {
    if (encodeConfiguration(configuration, image) == EncodeResult::SquelchNotANumber)
        return refused(SendCheck::Problem::SquelchNotANumber, kSquelchNotANumberReason);
    return cells ? checkCells(image) : SendCheck{};
}

// The same steps as above, but encoding goes through the model's encodeInto, with the same squelch
// refusal.
SendCheck encodeToSend(ConfigurationModel& model, ScannerImage& image, bool cells) {
    if (model.encodeInto(image) == EncodeResult::SquelchNotANumber)
        return refused(SendCheck::Problem::SquelchNotANumber, kSquelchNotANumberReason);
    return cells ? checkCells(image) : SendCheck{};
}

}  // namespace qzt
