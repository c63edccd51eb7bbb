#pragma once
// The settings area: Scan Hold Time, Squelch Setting, Default and Priority
// Scan Channel, and the Battery Save and LED Back Light toggles, over the
// document's settings. The channel fields are checked when the user leaves them.
#include <QObject>

#include "image/configuration_model.h"

class QLabel;
class QWidget;

namespace qzt {

class EditorDocument;
class EntryField;
class Teller;
class ToggleLabel;
struct RadioModel;

class SettingsPanel : public QObject, private ConfigurationListener {
    Q_OBJECT
public:
    // Builds its controls into client.
    SettingsPanel(EditorDocument& document, Teller& teller, QWidget* client);
    ~SettingsPanel() override;

    EntryField* scanHoldTime() const { return scanHoldTime_; }
    EntryField* squelchSetting() const { return squelchSetting_; }
    EntryField* defaultChannel() const { return defaultChannel_; }
    EntryField* priorityScanChannel() const { return priorityScanChannel_; }
    ToggleLabel* batterySave() const { return batterySave_; }
    ToggleLabel* backlight() const { return backlight_; }

    // Battery Save or LED Back Light switched to the other caption, then announced.
    void toggle(Field field);
    // "Invalid Entry" for what is no channel there, and the field emptied (the
    // window's meb*_LostFocus, once the user has left the field).
    void defaultChannelLostFocus();
    void priorityScanChannelLostFocus();
    // A model without a backlight greys its toggle.
    void showModel(const RadioModel& model);

private:
    void configurationChanged(const ConfigurationChange& change) override;
    void show(Field field, bool always);
    void describeForAssistiveTechnology();
    void rejectEntry(EntryField* field);

    EditorDocument& document_;
    Teller& teller_;
    QLabel* scanHoldTimeLabel_ = nullptr;
    QLabel* squelchSettingLabel_ = nullptr;
    QLabel* defaultChannelLabel_ = nullptr;
    QLabel* priorityScanChannelLabel_ = nullptr;
    QLabel* batterySaveLabel_ = nullptr;
    QLabel* backlightLabel_ = nullptr;
    EntryField* scanHoldTime_ = nullptr;
    EntryField* squelchSetting_ = nullptr;
    EntryField* defaultChannel_ = nullptr;
    EntryField* priorityScanChannel_ = nullptr;
    ToggleLabel* batterySave_ = nullptr;
    ToggleLabel* backlight_ = nullptr;
};

}  // namespace qzt
