#pragma once
// The editor's document: the one place that holds what the editor edits. The
// configuration with its operations, the Model and Frequency Band menus'
// marks, the band base the calculator and the plan use, and the image whose
// cells no field types (the encoding writes every cell from here). Every view
// follows its change notices; none keeps a copy.
//
// The model and band commands keep their menus' rules: the band group comes
// from the band's mark (UHF with none), the model from its mark (the last
// model with none), an index outside a menu marks nothing, and cell 4 follows
// the radio type. Each is told as a Model or Band change even when nothing
// changed, so the menus (and the settings file) follow every command.
//
//   EditorDocument document;
//   document.selectBand(2);
//   document.image() = fromFile;  document.reload();  // one Whole change
#include <string>

#include "image/configuration_model.h"
#include "image/scanner_image.h"

namespace qzt {

// What the Model and Frequency Band menus hold.
struct Selections {
    int modelMark = 0;   // marked Model entry 1..kModelCount; 0 when none is
    int bandMark = -1;   // marked Frequency Band entry; -1 when none is
    int radioType = 0;
    int bandIndex = 0;   // as selected, also an index outside the menu
    int bandBase = 0;    // MHz of the last band that was in the menu
    std::string typeCode;  // cell 4

    bool operator==(const Selections& other) const = default;
};

class EditorDocument : public ConfigurationModel {
public:
    // The settings file's model and band before the commands select them: a
    // model no menu entry is for stays the model. Tells nobody.
    void remember(int radioType, int bandIndex);

    const ScannerImage& image() const { return image_; }
    // The cells, filled by a load before reload(); encoding writes them.
    ScannerImage& image() { return image_; }

    int radioType() const { return configuration().radioType; }
    int bandIndex() const { return configuration().bandIndex; }
    int bandBase() const { return selections_.bandBase; }
    int modelMark() const { return selections_.modelMark; }
    int bandMark() const { return selections_.bandMark; }
    Selections selections() const;

    // The Model and Frequency Band commands.
    void selectModel(int index);
    void selectBand(int index);
    // Puts back selections as a snapshot had them, told as Model and Band.
    void restoreSelections(const Selections& selections);

    // The image's model and band become the selections (an image naming
    // none leaves them), then the decoded configuration replaces the editor's.
    void reload();

    // Encodes the configuration into the document's own cells.
    EncodeResult encode() { return encodeInto(image_); }

private:
    ScannerImage image_;
    Selections selections_;  // radioType and bandIndex live in the configuration
};

}  // namespace qzt
