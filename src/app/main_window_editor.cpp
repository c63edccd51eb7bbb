// The editor: the image decoded into the controls and encoded back, the
// channel list, the tones, the toggles, the field checks and the calculator.
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringList>

#include "app/entry_field.h"
#include "app/main_window.h"
#include "app/toggle_label.h"
#include "app/tone_items_model.h"
#include "image/channel_math.h"
#include "image/editor_checks.h"
#include "ui/dialogs.h"

namespace qzt {
namespace {

QStringList toQStrings(const std::vector<std::string>& texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const auto& text : texts) list << QString::fromStdString(text);
    return list;
}

std::vector<std::string> itemTexts(const QComboBox* box) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(box->count()));
    for (int i = 0; i < box->count(); ++i) texts.push_back(box->itemText(i).toStdString());
    return texts;
}

// Replaces all items at once, with no item selected and no signal per item.
void refill(QComboBox* box, const QStringList& items) {
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    if (box->isEditable()) box->setEditText(QString());
}

void clearSelection(QComboBox* box) {
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(-1);
    if (box->isEditable()) box->setEditText(QString());
}

}  // namespace

void frmMain::ReloadFormData() {
    const ImageSelections selections = selectionsFromImage(image_);
    if (selections.radioType && selections.modelIndex) {
        radioType_ = *selections.radioType;
        selectModel(*selections.modelIndex);
    }
    if (selections.bandIndex) selectBand(*selections.bandIndex);
    fieldsToWidgets(decodeEditorFields(image_));
    reportSettingsFailure();
}

void frmMain::fieldsToWidgets(const EditorFields& fields) {
    mebScanHoldTime_->setFieldText(QString::fromStdString(fields.scanHoldTime));
    mebSquelchSetting_->setFieldText(QString::fromStdString(fields.squelchSetting));
    lblBatterySave_->setText(QString::fromStdString(fields.batterySave));
    lblBacklight_->setText(QString::fromStdString(fields.backlight));
    mebDefaultChannel_->setFieldText(QString::fromStdString(fields.defaultChannel));
    mebPriorityScanChannel_->setFieldText(QString::fromStdString(fields.priorityScanChannel));
    refill(cmbChannelList_, toQStrings(fields.channelList));
    for (int j = 0; j < kFmPresets; ++j) {
        mebFMChannels_[static_cast<size_t>(j)]->setFieldText(
            QString::fromStdString(fields.fmPresets[static_cast<size_t>(j)]));
    }
    ToneItemsModel::fill(cmbChannel_, static_cast<int>(fields.toneItems.size()),
                         [items = fields.toneItems](int n) { return QString::fromStdString(items[static_cast<size_t>(n)]); });
}

EditorFields frmMain::fieldsFromWidgets() const {
    EditorFields fields;
    fields.scanHoldTime = mebScanHoldTime_->text().toStdString();
    fields.squelchSetting = mebSquelchSetting_->text().toStdString();
    fields.batterySave = lblBatterySave_->text().toStdString();
    fields.backlight = lblBacklight_->text().toStdString();
    fields.defaultChannel = mebDefaultChannel_->text().toStdString();
    fields.priorityScanChannel = mebPriorityScanChannel_->text().toStdString();
    fields.channelList = itemTexts(cmbChannelList_);
    for (int j = 0; j < kFmPresets; ++j) {
        fields.fmPresets[static_cast<size_t>(j)] =
            mebFMChannels_[static_cast<size_t>(j)]->text().toStdString();
    }
    fields.toneItems = itemTexts(cmbChannel_);
    return fields;
}

EncodeResult frmMain::UpdateDatafile() {
    EditorFields fields = fieldsFromWidgets();
    const EncodeResult result = encodeEditorFields(fields, bandIndex_, bandBase_, image_);
    if (result != EncodeResult::Ok) return result;
    mebDefaultChannel_->setFieldText(QString::fromStdString(fields.defaultChannel));
    clearSelection(cmbChannelList_);
    clearSelection(cmbChannel_);
    return result;
}

void frmMain::InvalidEntry() {
    dialogs_.message("Invalid Entry", {"Invalid data entered...Please try again"},
                     MessageIcon::Error, MessageButtons::Ok);
}

void frmMain::dropChannelListSelection() {
    if (cmbChannelList_->currentIndex() < 0) return;
    QLineEdit* edit = cmbChannelList_->lineEdit();
    const QString typed = edit->text();
    const int cursor = edit->cursorPosition();
    const QSignalBlocker quiet(cmbChannelList_);
    cmbChannelList_->setCurrentIndex(-1);
    edit->setText(typed);
    edit->setCursorPosition(cursor);
}

void frmMain::cmdAddChannel_Click() {
    const std::string typed = cmbChannelList_->currentText().toStdString();
    switch (checkChannelToAdd(typed)) {
    case AddChannelCheck::Empty:
        return;
    case AddChannelCheck::Invalid:
        clearSelection(cmbChannelList_);
        InvalidEntry();
        cmbChannelList_->setFocus();
        return;
    case AddChannelCheck::Accept:
        break;
    }
    if (cmbChannelList_->count() >= kChannelRecords) return;  // full: silently ignored
    {
        const QSignalBlocker quiet(cmbChannelList_);
        cmbChannelList_->addItem(QString::fromStdString(typed));
    }
    clearSelection(cmbChannelList_);
    cmbChannelList_->setFocus();
}

void frmMain::cmdDeleteChannel_Click() {
    if (cmbChannelList_->currentText().isEmpty()) return;
    const int selected = cmbChannelList_->currentIndex();
    if (selected < 0) return;  // a typed number names no item
    {
        const QSignalBlocker quiet(cmbChannelList_);
        cmbChannelList_->removeItem(selected);
    }
    clearSelection(cmbChannelList_);
}

void frmMain::cmbCTCSS_Click() {
    const int n = cmbChannel_->currentIndex();
    if (n < 0) return;
    const std::string tone = cmbCTCSS_->currentText().toStdString();
    cmbChannel_->setItemText(n, QString::fromStdString(toneItemText(n, tone)));
    cmbChannel_->setCurrentIndex(n);
}

void frmMain::lblBatterySave_Click() {
    lblBatterySave_->setText(QString::fromStdString(toggledCaption(lblBatterySave_->text().toStdString())));
}

void frmMain::lblBacklight_Click() {
    lblBacklight_->setText(QString::fromStdString(toggledCaption(lblBacklight_->text().toStdString())));
}

void frmMain::rejectEntry(EntryField* field) {
    field->setFieldText(QString());
    InvalidEntry();
}

void frmMain::mebDefaultChannel_LostFocus() {
    if (!defaultChannelAcceptable(mebDefaultChannel_->text().toStdString()))
        rejectEntry(mebDefaultChannel_);
}

void frmMain::mebPriorityScanChannel_LostFocus() {
    if (!priorityChannelAcceptable(mebPriorityScanChannel_->text().toStdString()))
        rejectEntry(mebPriorityScanChannel_);
}

void frmMain::mebFMChannels_LostFocus(int index) {
    if (index < 0 || index >= kFmPresets) return;
    EntryField* preset = mebFMChannels_[static_cast<size_t>(index)];
    if (!fmPresetAcceptable(preset->text().toStdString())) rejectEntry(preset);
}

void frmMain::mebChannelNumber_GotFocus() {
    const QString frequency = mebFrequency_->text();
    mebChannelNumber_->setFieldText(
        frequency.isEmpty()
            ? QString()
            : QString::fromStdString(channelForFrequency(frequency.toStdString(), bandBase_)));
}

void frmMain::mebFrequency_GotFocus() {
    const QString channel = mebChannelNumber_->text();
    mebFrequency_->setFieldText(
        channel.isEmpty()
            ? QString()
            : QString::fromStdString(frequencyForChannel(channel.toStdString(), bandBase_)));
}

}  // namespace qzt
