#pragma once
// The FM Broadcast Preset Channels: six fields over the document's presets,
// on only for a model that has them (off empties them), each checked when
// the user leaves it.
#include <QObject>
#include <array>

#include "image/configuration_model.h"
#include "image/scanner_image.h"

class QGroupBox;
class QLabel;
class QWidget;

namespace qzt {

class EditorDocument;
class EntryField;
class Teller;

class FmPresetsPanel : public QObject, private ConfigurationListener {
    Q_OBJECT
public:
    // Builds its frame, "frmFMPresetChannels", into client, off.
    FmPresetsPanel(EditorDocument& document, Teller& teller, QWidget* client);
    ~FmPresetsPanel() override;

    QGroupBox* frame() const { return frame_; }
    QLabel* label(int index) const { return labels_.at(static_cast<std::size_t>(index)); }
    EntryField* field(int index) const { return fields_.at(static_cast<std::size_t>(index)); }

    void turnOn();
    // Disables the presets and empties them.
    void turnOff();
    // "Invalid Entry" for what is no preset, and the field emptied (the
    // window's mebFMChannels_LostFocus, once the user has left the field).
    void lostFocus(int index);

private:
    void configurationChanged(const ConfigurationChange& change) override;
    void show(int index, bool always);

    EditorDocument& document_;
    Teller& teller_;
    QGroupBox* frame_ = nullptr;
    std::array<QLabel*, kFmPresets> labels_{};
    std::array<EntryField*, kFmPresets> fields_{};
};

}  // namespace qzt
