/*
 * Builds the settings controls into the client widget and keeps them in step with the document's
 * configuration both ways. Typing in a text field writes the document through textChanged. The
 * document reports its changes back through configurationChanged, which redraws one field or all
 * of them; the panel listens from the end of construction until its destruction. The toggles
 * change only through toggle(), which writes the switch and redraws. The window calls the channel
 * checks once focus leaves a field.
 */
#include "app/main_window/settings_panel.h"

#include <QLabel>

#include "app/accessible_controls.h"
#include "app/channel_rows.h"
#include "app/entry_field.h"
#include "app/main_window/form_controls.h"
#include "app/toggle_label.h"
#include "image/editor_checks.h"
#include "image/editor_document.h"
#include "image/field_table.h"
#include "image/radio_models.h"

namespace qzt {
namespace {

// Each toggle is a fixed 49 by 17 label at left and top, starting with the caption YES/NO.
ToggleLabel* toggleLabel(QWidget* parent, const QString& name, int left, int top) {
    auto* t = place(new ToggleLabel(QStringLiteral("YES/NO"), parent), name, left, top, 49, 17);
    // Plain text, so a caption is never taken for rich text.
    t->setTextFormat(Qt::PlainText);
    t->setToolTip(QStringLiteral("Click to toggle"));
    t->setAutoFillBackground(true);
    // Black on white in any desktop palette: a dark one's light text would
    // vanish on the white field.
    QPalette white = t->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    t->setPalette(white);
    return t;
}

// A setting's caption is its label in the field table.
QString labelOf(Field field) {
    const std::string_view label = fieldLabel(field);
    // The size is passed because a string_view need not end in a null.
    return QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
}

// A text the program sets: always when asked to, else only when it differs,
// so the field being typed into keeps its cursor.
void showText(EntryField* field, const std::string& text, bool always) {
    const QString shown = QString::fromStdString(text);
    if (always || field->text() != shown) field->setFieldText(shown);
}

}  // namespace

SettingsPanel::SettingsPanel(EditorDocument& document, Teller& teller, QWidget* client)
    : QObject(client), document_(document), teller_(teller) {
    // The layout is fixed: labels at x 32 and fields at x 168, in rows 24 pixels apart from y 16.
    scanHoldTimeLabel_ = label(client, "Label1", labelOf(Field::ScanHoldTime), 32, 16, 129, 17);
    scanHoldTime_ = field(client, "mebScanHoldTime", 1, "Valid range is 1 to 9 seconds", 168, 16, 49, 17);
    squelchSettingLabel_ = label(client, "Label2", labelOf(Field::SquelchSetting), 32, 40, 129, 17);
    squelchSetting_ = field(client, "mebSquelchSetting", 1, "Valid range is 2 - 8", 168, 40, 49, 17);
    defaultChannelLabel_ = label(client, "Label3", labelOf(Field::DefaultChannel), 32, 64, 129, 17);
    defaultChannel_ = field(client, "mebDefaultChannel", 4, "Enter 4 digit Channel Number", 168, 64, 49, 17);
    priorityScanChannelLabel_ = label(client, "Label4", labelOf(Field::PriorityScanChannel), 32, 88, 129, 17);
    priorityScanChannel_ =
        field(client, "mebPriorityScanChannel", 4, "Enter 4 digit Channel Number", 168, 88, 49, 17);
    batterySaveLabel_ = label(client, "Label5", labelOf(Field::BatterySave), 32, 112, 129, 17);
    batterySave_ = toggleLabel(client, "lblBatterySave", 168, 112);
    // The Back Light label starts 8 pixels further left and is 8 wider, with its text padded by
    // three spaces.
    backlightLabel_ = label(client, "Label11", QStringLiteral("   ") + labelOf(Field::LedBacklight), 24, 136, 137, 17);
    backlight_ = toggleLabel(client, "lblBacklight", 168, 136);

    const std::pair<EntryField*, Field> texts[] = {{scanHoldTime_, Field::ScanHoldTime},
                                                   {squelchSetting_, Field::SquelchSetting},
                                                   {defaultChannel_, Field::DefaultChannel},
                                                   {priorityScanChannel_, Field::PriorityScanChannel}};
    // Before C++20 a lambda cannot capture a structured binding, so setting is copied in by an
    // init-capture.
    for (const auto& [entry, setting] : texts) {
        connect(entry, &QLineEdit::textChanged, this,
                [this, setting = setting](const QString& text) { document_.setText(setting, text.toStdString()); });
    }
    describeForAssistiveTechnology();
    // Registered last, so no notice reaches the panel while its controls are still null.
    document_.addListener(this);
}

// Removed here, so the document never calls a destroyed panel.
SettingsPanel::~SettingsPanel() { document_.removeListener(this); }

void SettingsPanel::describeForAssistiveTechnology() {
    const std::pair<QWidget*, Field> fields[] = {
        {scanHoldTime_, Field::ScanHoldTime},     {squelchSetting_, Field::SquelchSetting},
        {defaultChannel_, Field::DefaultChannel}, {priorityScanChannel_, Field::PriorityScanChannel},
        {batterySave_, Field::BatterySave},       {backlight_, Field::LedBacklight},
    };
    // Each control gets its setting's table label as its accessible name.
    for (const auto& [widget, setting] : fields) widget->setAccessibleName(labelOf(setting));
    // A screen reader reads the label with its field.
    const std::pair<QLabel*, QWidget*> buddies[] = {
        {scanHoldTimeLabel_, scanHoldTime_},       {squelchSettingLabel_, squelchSetting_},
        {defaultChannelLabel_, defaultChannel_},   {priorityScanChannelLabel_, priorityScanChannel_},
        {batterySaveLabel_, batterySave_},         {backlightLabel_, backlight_},
    };
    for (const auto& [caption, control] : buddies) caption->setBuddy(control);
    // The toggles are reached with Tab and switched with Space.
    for (ToggleLabel* t : {batterySave_, backlight_}) t->enableKeyboardToggle();
}

// The caption shown is what is toggled: the design's "YES/NO" becomes YES.
void SettingsPanel::toggle(Field field) {
    // Any field other than BatterySave toggles the backlight.
    ToggleLabel* t = field == Field::BatterySave ? batterySave_ : backlight_;
    // The document gets true only when the toggled caption is YES, as with the design's "YES/NO".
    document_.setSwitch(field, toggledCaption(t->text().toStdString()) == "YES");
    // Redrawn from the document, so the caption shown is the document's switch text and not the
    // toggled caption.
    show(field, true);
    // Announced after the redraw, so the label already holds the new caption.
    announceToggled(t);
}

void SettingsPanel::rejectEntry(EntryField* field) {
    field->setFieldText(QString());
    showInvalidEntry(teller_);
}

void SettingsPanel::defaultChannelLostFocus() {
    // The check runs on the text as typed; a rejected channel empties the field and shows the
    // "Invalid Entry" box.
    if (!defaultChannelAcceptable(defaultChannel_->text().toStdString())) rejectEntry(defaultChannel_);
}

void SettingsPanel::priorityScanChannelLostFocus() {
    if (!priorityChannelAcceptable(priorityScanChannel_->text().toStdString())) rejectEntry(priorityScanChannel_);
}

void SettingsPanel::showModel(const RadioModel& model) {
    // The caption is greyed along with the toggle.
    backlight_->setEnabled(model.hasBacklight);
    backlightLabel_->setEnabled(model.hasBacklight);
}

void SettingsPanel::configurationChanged(const ConfigurationChange& change) {
    // A single setting is redrawn only when it differs, to keep the cursor of the field being
    // typed in; a whole new configuration redraws all six.
    if (change.kind == ConfigurationChange::Kind::Setting) show(change.field, false);
    if (change.kind == ConfigurationChange::Kind::Whole)
        for (Field setting : {Field::ScanHoldTime, Field::SquelchSetting, Field::BatterySave, Field::LedBacklight,
                              Field::DefaultChannel, Field::PriorityScanChannel})
            show(setting, true);
}

void SettingsPanel::show(Field field, bool always) {
    // Fields the panel does not show fall to the default case and are ignored.
    const Configuration& c = document_.configuration();
    switch (field) {
    case Field::ScanHoldTime: showText(scanHoldTime_, c.scanHoldTime, always); break;
    case Field::SquelchSetting: showText(squelchSetting_, c.squelchSetting, always); break;
    case Field::DefaultChannel: showText(defaultChannel_, c.defaultChannel, always); break;
    case Field::PriorityScanChannel: showText(priorityScanChannel_, c.priorityScanChannel, always); break;
    // The toggles are set every time, since they have no cursor to keep.
    case Field::BatterySave: batterySave_->setText(QString::fromStdString(switchText(c.batterySave))); break;
    case Field::LedBacklight: backlight_->setText(QString::fromStdString(switchText(c.backlight))); break;
    default: break;
    }
}

}  // namespace qzt
