#include "cli/image_to_send.h"

#include "files/image_file.h"
#include "files/settings_file.h"
#include "image/editor_fields.h"
#include "image/radio_models.h"

namespace qzt::cli {

int bandToEncodeIn(const ScannerImage& image) {
    const ImageSelections selections = selectionsFromImage(image);
    if (selections.bandIndex) return *selections.bandIndex;
    const SettingsRead settings = readSettings(kSettingsFileName);
    if (settings.settings && qzt::bandFor(settings.settings->bandIndex)) return settings.settings->bandIndex;
    const RadioModel* model = selections.radioType ? radioModelFor(*selections.radioType) : nullptr;
    return model ? model->defaultBandIndex : 1;
}

PreparedImage imageToSend(const std::filesystem::path& file) {
    PreparedImage prepared;
    const std::string name = "\"" + file.string() + "\"";
    ScannerImage image;
    if (FileResult loaded = loadImageFile(file, image); !loaded.ok) {
        prepared.error = loaded.error;
        return prepared;
    }
    LineBuffer check;
    if (FileResult built = buildLines(image, check); !built.ok) {
        prepared.error = name + ": " + built.error;
        return prepared;
    }
    const int band = bandToEncodeIn(image);
    EditorFields fields = decodeEditorFields(image);
    if (encodeEditorFields(fields, band, qzt::bandFor(band)->baseMHz, image) != EncodeResult::Ok) {
        prepared.error = name + ": The Squelch Setting must be a number. Nothing was written to the scanner.";
        return prepared;
    }
    prepared.ok = true;
    prepared.image = std::move(image);
    return prepared;
}

}  // namespace qzt::cli
