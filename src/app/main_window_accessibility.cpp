// The main window for screen readers and the keyboard: a fixed accessible
// name for every control, each label tied to its field, the YES/NO toggles
// reachable with Tab and switched with Space, and type-ahead in the tone list.
// Nothing here changes what a mouse user sees.
#include <QComboBox>
#include <QLabel>

#include "app/accessible_controls.h"
#include "app/caption_button.h"
#include "app/entry_field.h"
#include "app/main_window.h"
#include "app/toggle_label.h"
#include "app/tone_type_ahead.h"
#include "image/field_table.h"

namespace qzt {

void frmMain::describeForAssistiveTechnology() {
    installAccessibleControls();

    const std::pair<QWidget*, Field> fields[] = {
        {mebScanHoldTime_, Field::ScanHoldTime},
        {mebSquelchSetting_, Field::SquelchSetting},
        {mebDefaultChannel_, Field::DefaultChannel},
        {mebPriorityScanChannel_, Field::PriorityScanChannel},
        {lblBatterySave_, Field::BatterySave},
        {lblBacklight_, Field::LedBacklight},
    };
    for (const auto& [widget, field] : fields) {
        const std::string_view label = fieldLabel(field);
        widget->setAccessibleName(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
    }
    const std::pair<QWidget*, const char*> names[] = {
        {cmbChannelList_, "Channel List"},
        {cmdAddChannel_, "Add Channel"},
        {cmdDeleteChannel_, "Delete Channel"},
        {cmbChannel_, "Channel Selection"},
        {cmbCTCSS_, "CTCSS - DCS Tone Selection"},
        {mebChannelNumber_, "Calculator: Channel Number"},
        {mebFrequency_, "Calculator: Frequency (MHz)"},
    };
    for (const auto& [widget, name] : names) widget->setAccessibleName(QString::fromLatin1(name));
    for (int i = 0; i < kFmPresets; ++i)
        mebFMChannels_[static_cast<size_t>(i)]->setAccessibleName(
            QStringLiteral("%1 %2").arg(QString::fromStdString(titleCase(fieldLabel(Field::FmPreset)))).arg(i + 1));
    // The channel list's text field speaks for its box.
    cmbChannelList_->lineEdit()->setAccessibleName(cmbChannelList_->accessibleName());

    // A screen reader reads the label with its field.
    const std::pair<QLabel*, QWidget*> buddies[] = {
        {Label1_, mebScanHoldTime_},       {Label2_, mebSquelchSetting_},
        {Label3_, mebDefaultChannel_},     {Label4_, mebPriorityScanChannel_},
        {Label5_, lblBatterySave_},        {Label11_, lblBacklight_},
        {Label9_, cmbChannel_},            {Label10_, cmbCTCSS_},
        {Label6_, mebChannelNumber_},      {Label7_, mebFrequency_},
    };
    for (const auto& [label, field] : buddies) label->setBuddy(field);
    for (int i = 0; i < kFmPresets; ++i)
        lblChannelNumber_[static_cast<size_t>(i)]->setBuddy(mebFMChannels_[static_cast<size_t>(i)]);

    // The toggles join the tab order after the fields above them.
    for (ToggleLabel* toggle : {lblBatterySave_, lblBacklight_}) {
        toggle->enableKeyboardToggle();
        connect(toggle, &ToggleLabel::clicked, this, [toggle] { announceToggled(toggle); });
    }
    setTabOrder(mebPriorityScanChannel_, lblBatterySave_);
    setTabOrder(lblBatterySave_, lblBacklight_);
    setTabOrder(lblBacklight_, cmdAddChannel_);

    auto* typeAhead = new ToneTypeAhead(cmbCTCSS_);
    connect(typeAhead, &ToneTypeAhead::picked, this, &frmMain::cmbCTCSS_Click);
}

}  // namespace qzt
