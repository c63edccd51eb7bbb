#pragma once
// The Serial Port, Model and Frequency Band menus and the settings file
// (Config.ini) that remembers their selections. The model and band commands
// are the only places that derive the radio type.
#include <QObject>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "image/configuration_model.h"
#include "image/radio_models.h"
#include "link/port_naming.h"

class QAction;
class QWidget;

namespace qzt {

class Clock;
class UndoSteps;
class EditorDocument;
class Port;
class Teller;
struct BuiltMenus;
struct Selections;

class SelectionCommands : public QObject {
    Q_OBJECT
public:
    struct Reactions {
        // A model command marked a model: the window shows what it has.
        std::function<void(const RadioModel&)> modelShown;
        // Another port, maybe another radio.
        std::function<void()> portChanged;
    };
    // workingDirectory: the window's, where the settings file is.
    SelectionCommands(EditorDocument& document, UndoSteps& undo, Teller& teller, Port& port, Clock& clock,
                      const BuiltMenus& menus, Reactions reactions, std::string workingDirectory,
                      QWidget* window);

    // Reads the settings file of the working folder into the selections;
    // false, with the reason already shown, when the program cannot start.
    bool start();
    // The model and band commands without their report: start-up runs them
    // and reports a settings failure once.
    void selectModel(int index);
    void selectBand(int index);

    void selectPort(int index);
    void findCable();
    void modelCommand(int index);
    void bandCommand(int index);
    // The selections as a step of the history put them back.
    void restore(const Selections& selections);
    // Changes the selections without a settings write each; one follows.
    void holdWhile(const std::function<void()>& change);
    void holdSettings(bool hold) { holdSettings_ = hold; }

    int portNumber() const { return portNumber_; }
    void saveSettings();
    void reportSettingsFailure();
    // Tells, on each Serial Port entry, which device the port number stands for.
    void describePortDevices();
    // The menus' marks, and after a model command what the model has, as the
    // document holds them. Told by the window, before the history records the
    // change, so what the model command empties falls into its step.
    void showSelections(ConfigurationChange::Kind kind);

private:

    EditorDocument& document_;
    UndoSteps& undo_;
    Teller& teller_;
    Port& port_;
    Clock& clock_;
    Reactions reactions_;
    std::string workingDirectory_;
    QWidget* window_ = nullptr;
    int portNumber_ = 0;
    std::optional<std::string> settingsFailure_;
    bool holdSettings_ = false;
    std::array<QAction*, kSerialPortCount + 1> serialConfig_{};  // 1..6
    std::array<QAction*, kModelCount + 1> modelConfig_{};        // 1..kModelCount
    std::array<QAction*, kBandCount> frequencyRange_{};          // 0..5
};

}  // namespace qzt
