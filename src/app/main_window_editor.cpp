// The editor: the controls over the configuration (decoded from the image
// and encoded back), the channel list, the tones, the toggles, the field
// checks and the calculator.
#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStringList>

#include "app/calculator_panel.h"
#include "app/channel_rows.h"
#include "app/entry_field.h"
#include "app/fm_presets_panel.h"
#include "app/main_window.h"
#include "app/toggle_label.h"
#include "app/tone_items_model.h"
#include "image/channel_math.h"
#include "image/editor_checks.h"
#include "image/send_check.h"
#include "image/tone_table.h"
#include "ui/dialogs.h"

namespace qzt {
namespace {

// Converts each text with QString::fromStdString, which reads it as UTF-8, in order; an empty
// vector gives an empty list.
QStringList toQStrings(const std::vector<std::string>& texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const auto& text : texts) list << QString::fromStdString(text);
    return list;
}

// Item text of cmbChannel for channel number n: "0001" + 3 blanks + the tone
// as the tone table writes it.
QString toneItemText(int channelNumber, int toneCode) {
    // The channel number is zero-padded to four digits, and the tone code indexes the tone table
    // directly, so it must lie within the table. For channel 12 and tone code 3 the text is
    // "0012", three blanks, then the table's entry 3.
    return QStringLiteral("%1   %2")
        .arg(channelNumber, 4, 10, QLatin1Char('0'))
        .arg(QString::fromStdString(toneTable()[static_cast<size_t>(toneCode)]));
}

// A text the program sets: always when asked to, else only when it differs,
// so the field being typed into keeps its cursor.
void showText(EntryField* field, const std::string& text, bool always) {
    const QString shown = QString::fromStdString(text);
    // Toggles and whole reloads pass always; a single setting change passes false, so a field
    // being typed in is not rewritten with the text it already has.
    if (always || field->text() != shown) field->setFieldText(shown);
}

// Replaces all items at once, with no item selected and no signal per item.
void refill(QComboBox* box, const QStringList& items) {
    // The blocker holds the box's signals until the function returns, so clearing and refilling
    // reach none of its handlers.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(items);
    // A QComboBox selects its first item when items are added to an empty box, so the index is set
    // back to -1 after addItems.
    box->setCurrentIndex(-1);
    if (box->isEditable()) box->setEditText(QString());
}

void clearSelection(QComboBox* box) {
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(-1);
    if (box->isEditable()) box->setEditText(QString());
}

}  // namespace

// The model code is taken from the image's RadioTypeCode cell before the document decodes the
// image anew, and a settings failure is reported after the reload.
void frmMain::ReloadFormData() {
    loadedModelCode_ = document_.image()[cell::RadioTypeCode];
    document_.reload();
    reportSettingsFailure();
}

// Called by the document for each change it notifies, with the configuration already holding the
// new value; each kind updates only the controls it touches.
void frmMain::configurationChanged(const ConfigurationChange& change) {
    const Configuration& c = document_.configuration();
    switch (change.kind) {
    case ConfigurationChange::Kind::Setting:
        showSetting(change.field, false);
        break;
    case ConfigurationChange::Kind::FmPreset:
        break;  // the presets' part shows them
    case ConfigurationChange::Kind::ChannelAdded: {
        // Blocked so the insert emits none of the list's signals to the window's handlers.
        const QSignalBlocker quiet(cmbChannelList_);
        cmbChannelList_->insertItem(change.index, QString::fromStdString(c.channels[static_cast<size_t>(change.index)]));
        break;
    }
    case ConfigurationChange::Kind::ChannelDeleted: {
        const QSignalBlocker quiet(cmbChannelList_);
        cmbChannelList_->removeItem(change.index);
        break;
    }
    case ConfigurationChange::Kind::Tone:
        // Row n of cmbChannel_ is channel n, so the change's index is both the row and the channel
        // number in the item text.
        cmbChannel_->setItemText(change.index, toneItemText(change.index, c.tones[static_cast<size_t>(change.index)]));
        break;
    case ConfigurationChange::Kind::Model:
    case ConfigurationChange::Kind::Band:
        showSelections(change.kind);
        break;
    case ConfigurationChange::Kind::Whole:
        showWholeConfiguration();
        break;
    }
}

// Text fields go through showText; the two toggles are labels whose caption is always rewritten
// from the stored switch. Any other field is left alone here.
void frmMain::showSetting(Field field, bool always) {
    const Configuration& c = document_.configuration();
    switch (field) {
    case Field::ScanHoldTime: showText(mebScanHoldTime_, c.scanHoldTime, always); break;
    case Field::SquelchSetting: showText(mebSquelchSetting_, c.squelchSetting, always); break;
    case Field::DefaultChannel: showText(mebDefaultChannel_, c.defaultChannel, always); break;
    case Field::PriorityScanChannel: showText(mebPriorityScanChannel_, c.priorityScanChannel, always); break;
    case Field::BatterySave: lblBatterySave_->setText(QString::fromStdString(switchText(c.batterySave))); break;
    case Field::LedBacklight: lblBacklight_->setText(QString::fromStdString(switchText(c.backlight))); break;
    default: break;
    }
}

void frmMain::showWholeConfiguration() {
    const Configuration& c = document_.configuration();
    for (Field field : {Field::ScanHoldTime, Field::SquelchSetting, Field::BatterySave, Field::LedBacklight,
                        Field::DefaultChannel, Field::PriorityScanChannel})
        showSetting(field, true);
    refill(cmbChannelList_, toQStrings(c.channels));
    // Texts are made when the list shows them, from the model as it is then.
    ToneItemsModel::fill(cmbChannel_, kChannelNumbers, [this](int n) {
        return toneItemText(n, document_.configuration().tones[static_cast<size_t>(n)]);
    });
}

// The window becomes the document's listener, and every textChanged of the four text fields stores
// the field's whole text in the document.
void frmMain::connectEditorToConfiguration() {
    document_.addListener(this);
    const std::pair<EntryField*, Field> texts[] = {{mebScanHoldTime_, Field::ScanHoldTime},
                                                   {mebSquelchSetting_, Field::SquelchSetting},
                                                   {mebDefaultChannel_, Field::DefaultChannel},
                                                   {mebPriorityScanChannel_, Field::PriorityScanChannel}};
    for (const auto& [entry, field] : texts) {
        // The init-capture copies the field, since a structured binding could not be captured by a
        // lambda before C++20.
        connect(entry, &QLineEdit::textChanged, this,
                [this, field = field](const QString& text) { document_.setText(field, text.toStdString()); });
    }
}

// Encodes into the document's own image without the cell check. A squelch that is not a number
// gives SquelchNotANumber; every other outcome, a failed check included, gives Ok.
EncodeResult frmMain::UpdateDatafile() {
    return encodeEditor(document_.image(), false).problem == SendCheck::Problem::SquelchNotANumber ? EncodeResult::SquelchNotANumber
                                                                                        : EncodeResult::Ok;
}

SendCheck frmMain::encodeEditor(ScannerImage& image, bool checkCells) {
    // An image other than the document's gets the configuration encoded into it directly, with no
    // history and no selection touched.
    if (&image != &document_.image()) return encodeToSend(document_.configuration(), image, checkCells);
    SendCheck check;
    // The encoding's own change (an empty default channel stored as 0000) is no step.
    history_->unrecorded([&] { check = encodeToSend(document_, document_.image(), checkCells); });
    // The editor as the encoding leaves it: nothing selected.
    if (check.problem != SendCheck::Problem::SquelchNotANumber) {
        clearSelection(cmbChannelList_);
        clearSelection(cmbChannel_);
    }
    return check;
}

// On a failed check, an error box shows the reason and the caller's notDone line, and false tells
// the caller not to send.
bool frmMain::prepareToSend(ScannerImage& image, bool checkCells, const std::string& notDone) {
    const SendCheck check = encodeEditor(image, checkCells);
    if (check.ok()) return true;
    dialogs_.message("Error Message", {check.reason, notDone}, MessageIcon::Error, MessageButtons::Ok);
    return false;
}

// True means the image failed checkValid and the user was told why; false lets the caller go on.
bool frmMain::refuseInvalidImage() {
    const SendCheck valid = checkValid(document_.image());
    if (valid.ok()) return false;
    dialogs_.message("Error Message", {valid.reason}, MessageIcon::Warning, MessageButtons::Ok);
    return true;
}

void frmMain::InvalidEntry() { showInvalidEntry(dialogs_); }

// Setting the index to -1 would empty an editable box's text, so the typed text and its cursor are
// saved first and put back. Nothing is done when no item is selected.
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

// An empty entry does nothing; an invalid one is cleared, reported and given the focus back. An
// accepted one goes to the document, and the box is cleared for the next entry only when the
// channel was added.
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
    if (!document_.addChannel(typed)) return;  // full: silently ignored
    clearSelection(cmbChannelList_);
    cmbChannelList_->setFocus();
}

void frmMain::cmdDeleteChannel_Click() {
    // Both checks are needed: text typed over the box can be non-empty while no item is selected,
    // and only a selected item names a channel to delete.
    if (cmbChannelList_->currentText().isEmpty()) return;
    const int selected = cmbChannelList_->currentIndex();
    if (selected < 0) return;  // a typed number names no item
    document_.deleteChannel(selected);
    clearSelection(cmbChannelList_);
}

void frmMain::cmbCTCSS_Click() {
    // The row chosen in cmbChannel_ is the channel whose tone changes; with no row chosen, nothing
    // happens.
    const int n = cmbChannel_->currentIndex();
    if (n < 0) return;
    // The tone box lists the tone table: its index is the tone code.
    document_.setTone(n, cmbCTCSS_->currentIndex());
    cmbChannel_->setCurrentIndex(n);
}

// The caption shown is what is toggled: the design's "YES/NO" becomes YES.
void frmMain::lblBatterySave_Click() {
    // The stored switch is the toggled caption compared with YES: a caption of NO toggles to YES
    // and stores true. The label is then rewritten from the stored value.
    document_.setSwitch(Field::BatterySave, toggledCaption(lblBatterySave_->text().toStdString()) == "YES");
    showSetting(Field::BatterySave, true);
}

void frmMain::lblBacklight_Click() {
    document_.setSwitch(Field::LedBacklight, toggledCaption(lblBacklight_->text().toStdString()) == "YES");
    showSetting(Field::LedBacklight, true);
}

// Empties the field before the message, so the rejected text does not stay in it.
void frmMain::rejectEntry(EntryField* field) {
    field->setFieldText(QString());
    InvalidEntry();
}

// Checked only when the focus leaves the field; an unacceptable number is cleared and reported.
void frmMain::mebDefaultChannel_LostFocus() {
    if (!defaultChannelAcceptable(mebDefaultChannel_->text().toStdString()))
        rejectEntry(mebDefaultChannel_);
}

void frmMain::mebPriorityScanChannel_LostFocus() {
    if (!priorityChannelAcceptable(mebPriorityScanChannel_->text().toStdString()))
        rejectEntry(mebPriorityScanChannel_);
}

void frmMain::mebFMChannels_LostFocus(int index) { fmPresets_->lostFocus(index); }

void frmMain::mebChannelNumber_GotFocus() { calculator_->channelGotFocus(); }

void frmMain::mebFrequency_GotFocus() { calculator_->frequencyGotFocus(); }

}  // namespace qzt
