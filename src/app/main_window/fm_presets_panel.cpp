/*
 * Builds the six FM preset fields and keeps them and the document in step both ways. Each change
 * of a field's text is written to the document's preset at once. The document's change notices
 * write back one preset, or all six after a whole change. turnOn and turnOff enable or disable the
 * frame, labels and fields; turnOff also empties each field. lostFocus empties a field whose text
 * is no acceptable preset and shows the Invalid Entry message.
 */
#include "app/main_window/fm_presets_panel.h"

#include <QGroupBox>
#include <QLabel>

#include "app/channel_rows.h"
#include "app/entry_field.h"
#include "app/main_window/form_controls.h"
#include "image/editor_checks.h"
#include "image/editor_document.h"
#include "image/field_table.h"
#include "ui/indexed_name.h"

namespace qzt {

FmPresetsPanel::FmPresetsPanel(EditorDocument& document, Teller& teller, QWidget* client)
    : QObject(client), document_(document), teller_(teller) {
    // Labels 1-3 in the left column, 4-6 in the right one.
    frame_ = place(new QGroupBox(QStringLiteral("FM Broadcast Preset Channels"), client),
                   QStringLiteral("frmFMPresetChannels"), 32, 328, 209, 105);
    for (int i = 0; i < kFmPresets; ++i) {
        // Field 4 (index 4), for example, goes in the right column at x offset 104 and top 24 + 24
        // × 1 = 48.
        const int column = i < 3 ? 0 : 104;
        const int top = 24 + 24 * (i % 3);
        const auto at = static_cast<std::size_t>(i);
        labels_[at] = qzt::label(frame_, indexedName("lblChannelNumber", i), QString::number(i + 1), 8 + column, top, 17, 17);
        fields_[at] = qzt::field(frame_, indexedName("mebFMChannels", i), 5, QStringLiteral("Enter FM Channel"), 32 + column,
                                 top, 49, 17);
        // i is captured by value, so each field writes its own preset.
        connect(fields_[at], &QLineEdit::textChanged, this,
                [this, i](const QString& text) { document_.setFmPreset(i, text.toStdString()); });
        // A screen reader reads the label with its field: "FM Preset 1".
        fields_[at]->setAccessibleName(
            QStringLiteral("%1 %2").arg(QString::fromStdString(titleCase(fieldLabel(Field::FmPreset)))).arg(i + 1));
        labels_[at]->setBuddy(fields_[at]);
    }
    frame_->setEnabled(false);
    document_.addListener(this);
}

FmPresetsPanel::~FmPresetsPanel() { document_.removeListener(this); }

void FmPresetsPanel::turnOn() {
    frame_->setEnabled(true);
    for (int i = 0; i < kFmPresets; ++i) {
        fields_[static_cast<std::size_t>(i)]->setEnabled(true);
        labels_[static_cast<std::size_t>(i)]->setEnabled(true);
    }
}

void FmPresetsPanel::turnOff() {
    frame_->setEnabled(false);
    for (int i = 0; i < kFmPresets; ++i) {
        fields_[static_cast<std::size_t>(i)]->setEnabled(false);
        labels_[static_cast<std::size_t>(i)]->setEnabled(false);
        fields_[static_cast<std::size_t>(i)]->setFieldText(QString());
    }
}

void FmPresetsPanel::lostFocus(int index) {
    // An index outside 0 to 5 is ignored.
    if (index < 0 || index >= kFmPresets) return;
    EntryField* preset = fields_[static_cast<std::size_t>(index)];
    if (fmPresetAcceptable(preset->text().toStdString())) return;
    preset->setFieldText(QString());
    showInvalidEntry(teller_);
}

void FmPresetsPanel::configurationChanged(const ConfigurationChange& change) {
    if (change.kind == ConfigurationChange::Kind::FmPreset) show(change.index, false);
    // A whole change rewrites every field, even one whose text already matches.
    if (change.kind == ConfigurationChange::Kind::Whole)
        for (int i = 0; i < kFmPresets; ++i) show(i, true);
}

void FmPresetsPanel::show(int index, bool always) {
    if (index < 0 || index >= kFmPresets) return;
    // Only when it differs, unless asked: the field being typed into keeps its cursor.
    const QString text = QString::fromStdString(document_.configuration().fmPresets[static_cast<std::size_t>(index)]);
    EntryField* preset = fields_[static_cast<std::size_t>(index)];
    // A field already showing the document's text is left alone, so a preset change made by typing
    // does not reset that field.
    if (always || preset->text() != text) preset->setFieldText(text);
}

}  // namespace qzt
