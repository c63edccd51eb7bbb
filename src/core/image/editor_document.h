#pragma once
// The editor's document: the one place that holds what the editor edits. The
// configuration with its operations, the Model and Frequency Band menus'
// marks, the band base the calculator and the plan use, the image whose
// cells no field types (the encoding writes every cell from here), where the
// configuration came from and whether it is saved. Every view follows its
// change notices; none keeps a copy.
//
// Every load, save and write marks it saved; every change told marks it not
// saved, but for a replacement by the same configuration and an empty
// Default Channel filled in as "0000", which is how the encoding stores it.
//
// The model and band commands keep their menus' rules: the band group comes
// from the band's mark (UHF with none), the model from its mark (the last
// model with none), an index outside a menu marks nothing, and cell 4 follows
// the radio type. Each is told as a Model or Band change even when nothing
// changed, so the menus (and the settings file) follow every command.
//
//   EditorDocument document;
//   document.selectBand(2);
//   document.image() = fromFile;  document.load(Origin::Kind::File, file);  // one Whole change, saved
#include <cstdint>
#include <filesystem>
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

// Where the configuration the editor holds came from.
struct Origin {
    enum class Kind { None, New, File, Backup, Read };
    Kind kind = Kind::None;
    // The file it came from or was last saved as; for a read, the backup
    // that keeps it, empty when none could be kept.
    std::filesystem::path file;
    // Cell 4 as it came, before the model and band commands rewrote it.
    std::string modelCode;
    // The channel plan file imported over it since; empty when none was.
    std::string importedPlan;

    // As the printed plan names it: the file's name, or "the scanner".
    std::string name() const;
    bool operator==(const Origin& other) const = default;
};

// Everything the document holds, as an undo of New, Open or a read puts it back.
struct DocumentState {
    ScannerImage image;
    Configuration configuration;
    Selections selections;
    Origin origin;
    bool saved = true;

    // What the editor edits is the same; where it came from aside.
    bool sameContent(const DocumentState& other) const;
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
    // The image a load has just filled becomes the editor's: reloaded, come
    // from file (a read's backup), and saved.
    void load(Origin::Kind kind, const std::filesystem::path& file);
    // Saved as file, which it now comes from.
    void savedAs(const std::filesystem::path& file);
    // Written to the radio, or kept as an unsaved backup at exit.
    void markSaved();
    // A channel plan imported into it: the configuration replaced, not saved.
    void importPlan(const Configuration& imported, const std::string& planFile);

    const Origin& origin() const { return origin_; }
    bool saved() const { return saved_; }
    // How often it has been marked saved: an undo of an edit makes it saved
    // again only when nothing was saved since the edit.
    std::uint64_t saveCount() const { return saveCount_; }
    // An undo back to a state that was saved.
    void restoreSaved(bool saved) { saved_ = saved; }

    DocumentState state() const;
    // Puts a state back, told as Band, Model and Whole.
    void restore(const DocumentState& state);

    // Encodes the configuration into the document's own cells.
    EncodeResult encode() { return encodeInto(image_); }

private:
    void changing(ConfigurationChange& change) override;

    ScannerImage image_;
    Selections selections_;  // radioType and bandIndex live in the configuration
    Origin origin_;
    bool saved_ = true;
    std::uint64_t saveCount_ = 0;
};

}  // namespace qzt
