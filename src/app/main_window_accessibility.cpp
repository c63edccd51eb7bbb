// The main window for screen readers and the keyboard: a fixed accessible
// name for every control, each label tied to its field, the YES/NO toggles
// reachable with Tab and switched with Space, and type-ahead in the tone list.
// Nothing here changes what a mouse user sees.
#include <QComboBox>
#include <QLabel>

#include "app/accessible_controls.h"
#include "app/caption_button.h"
#include "app/entry_field.h"
#include "app/calculator_panel.h"
#include "app/fm_presets_panel.h"
#include "app/main_window.h"
#include "app/toggle_label.h"
#include "app/tone_type_ahead.h"
#include "image/field_table.h"

namespace qzt {

void frmMain::describeForAssistiveTechnology() {
    installAccessibleControls();

    const std::pair<QWidget*, const char*> names[] = {
        {calculator_->channelField(), "Calculator: Channel Number"},
        {calculator_->frequencyField(), "Calculator: Frequency (MHz)"},
    };
    for (const auto& [widget, name] : names) widget->setAccessibleName(QString::fromLatin1(name));
    for (int i = 0; i < kFmPresets; ++i)
        fmPresets_->field(i)->setAccessibleName(
            QStringLiteral("%1 %2").arg(QString::fromStdString(titleCase(fieldLabel(Field::FmPreset)))).arg(i + 1));

    // A screen reader reads the label with its field.
    calculator_->channelLabel()->setBuddy(calculator_->channelField());
    calculator_->frequencyLabel()->setBuddy(calculator_->frequencyField());
    for (int i = 0; i < kFmPresets; ++i) fmPresets_->label(i)->setBuddy(fmPresets_->field(i));
}

}  // namespace qzt
