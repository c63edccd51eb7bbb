/*
 * Drives the Serial Port, Model and Frequency Band menus and the settings file that remembers
 * them. The constructor looks up each menu action by its indexed name, storing it in arrays
 * indexed by port number, model number and band index. start() reads and checks the file, hands
 * the radio type and band to the document, and marks the port. A port selection opens the port
 * briefly as a test before saving. Model and band commands change the document inside a named undo
 * group, and the window then calls showSelections, which refreshes the marks and saves. A failed
 * write is kept in settingsFailure_ until reportSettingsFailure shows it once; holdSettings_ holds
 * writes back so that a batch of changes ends in one write.
 */
#include "app/main_window/selection_commands.h"

#include <QAction>
#include <QMenu>

#include "app/undo_steps.h"
#include "app/main_window/find_cable_dialog.h"
#include "app/menu_builder.h"
#include "files/settings_file.h"
#include "image/editor_document.h"
#include "image/field_table.h"
#include "link/clock.h"
#include "link/port.h"
#include "link/port_problem.h"
#include "ui/indexed_name.h"
#include "ui/message_types.h"

namespace qzt {
namespace {

// How long the test in selectPort keeps the port open before closing it.
constexpr int kPortTestMilliseconds = 100;

// The settings' ranges, read off the tables: "(1 to 6)", "(0 to 5)".
std::string oneTo(int count) { return "(1 to " + std::to_string(count) + ")"; }
std::string bandRange() { return "(0 to " + std::to_string(kBandCount - 1) + ")"; }

// A settings file that stops start-up stays as it is, so the way out must be
// one the user can take: mend the file, or let the launcher put the shipped
// one back.
std::string settingsRemedy(const std::filesystem::path& file) {
    // The error_code overload keeps exists() from throwing; if the check itself fails it returns
    // false, and the text asks for the file to be created.
    std::error_code error;
    const std::string launcher =
        "start Varnell with its launcher (varnell-launch, or ./run in its source folder), which puts the shipped "
        "one back.";
    if (!std::filesystem::exists(file, error))
        return "Create " + file.string() + " with three lines: serial port, radio type and band (for example 1, "
               "1 and 1), or " + launcher;
    return "Correct " + file.string() + ": three lines, the serial port " + oneTo(kSerialPortCount) +
           ", the radio type " + oneTo(kRadioTypeCount) + " and the band " + bandRange() +
           ", for example 1, 1 and 1. Or delete it and " + launcher;
}

// The band command makes any radio type good; only a band that is none leaves
// no model, band and default file to start with.
std::optional<std::string> unusableSettings(const Settings& settings) {
    if (bandFor(settings.bandIndex)) return std::nullopt;
    const std::string band = std::to_string(settings.bandIndex);
    // When the radio type still names a model, only the band is blamed; otherwise both values are
    // named, with both valid ranges.
    if (radioModelFor(settings.radioType))
        return std::string(kSettingsFileName) + " holds band " + band + ", which is not a frequency band " +
               bandRange() + ".";
    return std::string(kSettingsFileName) + " holds radio type " + std::to_string(settings.radioType) +
           " and band " + band + ", which select no model and no frequency band (radio types 1 to " +
           std::to_string(kRadioTypeCount) + ", bands 0 to " + std::to_string(kBandCount - 1) + ").";
}

}  // namespace

SelectionCommands::SelectionCommands(EditorDocument& document, UndoSteps& undo, Teller& teller, Port& port,
                                     Clock& clock, const BuiltMenus& menus, Reactions reactions,
                                     std::string workingDirectory, QWidget* window)
    : QObject(window), document_(document), undo_(undo), teller_(teller), port_(port), clock_(clock),
      reactions_(std::move(reactions)), workingDirectory_(std::move(workingDirectory)), window_(window) {
    // Each array has one slot more than its count and leaves slot 0 null, so port n and model n
    // sit at index n.
    for (int n = 1; n <= kSerialPortCount; ++n)
        serialConfig_[static_cast<size_t>(n)] = menus.action(indexedName("mnuSerialConfig", n));
    for (int n = 1; n <= kModelCount; ++n)
        modelConfig_[static_cast<size_t>(n)] = menus.action(indexedName("mnuModelConfig", n));
    // Bands start at 0, so this array is indexed by band.index directly, with no spare slot.
    for (const Band& band : kBands)
        frequencyRange_[static_cast<size_t>(band.index)] = menus.action(indexedName("mnuFrequencyRange", band.index));
    // Devices come and go (a USB adapter plugged in), so look when the menu opens.
    QMenu* serialPort = menus.menu(QStringLiteral("mnuSerialPort"));
    // A QMenu shows its actions' tool tips only when this is switched on.
    serialPort->setToolTipsVisible(true);
    connect(serialPort, &QMenu::aboutToShow, this, &SelectionCommands::describePortDevices);
}

bool SelectionCommands::start() {
    const std::filesystem::path settingsFile = std::filesystem::path(workingDirectory_) / kSettingsFileName;
    const Result<Settings> read = readSettings(settingsFile);
    // A file that cannot be read stops start-up. The box gives the reason and a remedy, and false
    // tells the caller not to go on.
    if (!read.ok) {
        teller_.message("Error Message", {read.error, "Varnell cannot start without it.", settingsRemedy(settingsFile)},
                        MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    // Checked before the model and band commands, which would write the file.
    if (const auto problem = unusableSettings(read.value)) {
        teller_.message("Error Message", {*problem, "Varnell cannot start with it.", settingsRemedy(settingsFile)},
                        MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    // The port number is kept as read. An entry is marked only for 1 to kSerialPortCount, but the
    // number goes to the port either way.
    portNumber_ = read.value.portNumber;
    document_.remember(read.value.radioType, read.value.bandIndex);

    describePortDevices();
    if (portNumber_ >= 1 && portNumber_ <= kSerialPortCount) serialConfig_[static_cast<size_t>(portNumber_)]->setChecked(true);
    port_.setPortNumber(portNumber_);
    return true;
}

void SelectionCommands::saveSettings() {
    if (holdSettings_) return;
    const FileResult written = writeSettings(std::filesystem::path(workingDirectory_) / kSettingsFileName,
                                             Settings{portNumber_, document_.radioType(), document_.bandIndex()});
    // The failure is only recorded here and is shown by reportSettingsFailure. A later successful
    // write leaves it in place until it is reported.
    if (!written.ok) settingsFailure_ = written.error;
}

void SelectionCommands::reportSettingsFailure() {
    if (!settingsFailure_) return;
    // The failure is cleared before the box, so each failure is shown once.
    const std::string reason = *settingsFailure_;
    settingsFailure_.reset();
    teller_.message("Error Message",
                    {std::string(kSettingsFileName) + " could not be written: " + reason,
                     "The selection is in effect now but will not be remembered at the next start."},
                    MessageIcon::Error, MessageButtons::Ok);
}

void SelectionCommands::describePortDevices() {
    for (int n = 1; n <= kSerialPortCount; ++n) {
        // Looked up again for every port each time the menu opens, so the tool tips follow devices
        // being plugged in or out.
        const PortDevice found = resolvePortDevice(n, std::filesystem::path(workingDirectory_));
        const QString text = QStringLiteral("COM%1 stands for %2 (%3)")
                                 .arg(n)
                                 .arg(QString::fromStdString(found.device))
                                 .arg(found.present ? QStringLiteral("present") : QStringLiteral("not present"));
        serialConfig_[static_cast<size_t>(n)]->setToolTip(text);
        serialConfig_[static_cast<size_t>(n)]->setStatusTip(text);
    }
}

void SelectionCommands::selectPort(int index) {
    // The old device is closed before renumbering, so it is not left open under the new number.
    if (port_.isOpen()) port_.close();
    port_.setPortNumber(index);
    // Told before the test, so listeners hear of the change even when the test fails.
    if (reactions_.portChanged) reactions_.portChanged();
    for (int n = 1; n <= kSerialPortCount; ++n) serialConfig_[static_cast<size_t>(n)]->setChecked(false);
    // The selection and its mark change even if the test fails; only the settings write is
    // skipped, so an unusable port is not remembered.
    portNumber_ = index;
    if (index >= 1 && index <= kSerialPortCount) serialConfig_[static_cast<size_t>(index)]->setChecked(true);

    std::vector<std::string> detail;
    bool tested = false;
    try {
        port_.open();
        // Open, wait 100 ms, close. Open failures arrive as a PortError with detailed lines, or as
        // any other std::exception with its what() text.
        clock_.sleep(kPortTestMilliseconds);
        port_.close();
        tested = true;
    } catch (const PortError& error) {
        detail = portProblemLines(error);
    } catch (const std::exception& error) {
        detail = {"COM" + std::to_string(index) + ": " + error.what()};
    }
    if (!tested) {
        // The open may have worked before the wait or the close threw, so the port is closed here
        // too.
        if (port_.isOpen()) port_.close();
        std::vector<std::string> lines = {"Invalid USB Port or Nothing Connected.",
                                          "Please Select a Different USB Port or Connect USB Cable"};
        lines.insert(lines.end(), detail.begin(), detail.end());
        teller_.message("Communications Error", lines, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    saveSettings();
    reportSettingsFailure();
}

void SelectionCommands::findCable() {
    // Not modal: the user plugs the cable in while it watches.
    auto* dialog = new FindCableDialog(DevicePlaces::fromEnvironment(workingDirectory_),
                                       [this](int port) { selectPort(port); }, window_);
    // The dialog is parented to the window and deletes itself when closed. Its callback goes
    // through selectPort, so a found cable gets the same test and save.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void SelectionCommands::modelCommand(int index) {
    // The undo step is named after the Model field's label. The report comes after the group, so a
    // settings failure from the save inside the change is shown once, at the end.
    undo_.group(QString::fromStdString(std::string(fieldLabel(Field::Model))), [&] { selectModel(index); });
    reportSettingsFailure();
}

void SelectionCommands::bandCommand(int index) {
    undo_.group(QString::fromStdString(std::string(fieldLabel(Field::Band))), [&] { selectBand(index); });
    reportSettingsFailure();
}

void SelectionCommands::selectModel(int index) { document_.selectModel(index); }

void SelectionCommands::selectBand(int index) { document_.selectBand(index); }

void SelectionCommands::showSelections(ConfigurationChange::Kind kind) {
    // A modelMark of 0 leaves every model entry unchecked.
    for (int n = 1; n <= kModelCount; ++n) modelConfig_[static_cast<size_t>(n)]->setChecked(n == document_.modelMark());
    for (const Band& band : kBands)
        frequencyRange_[static_cast<size_t>(band.index)]->setChecked(band.index == document_.bandMark());
    // A model command that marked a model shows what the model has.
    if (kind == ConfigurationChange::Kind::Model && document_.modelMark() != 0) {
        // A radio type with no model shows nothing.
        if (const RadioModel* model = radioModelFor(document_.radioType()))
            if (reactions_.modelShown) reactions_.modelShown(*model);
    }
    // Only saved here; any failure is reported by the command or by holdWhile that caused the
    // change.
    saveSettings();
}

void SelectionCommands::holdWhile(const std::function<void()>& change) {
    // The earlier hold is put back afterwards. In a nested call the hold is still on, so the inner
    // saveSettings does nothing and only the outermost call writes.
    const bool held = holdSettings_;
    holdSettings_ = true;
    change();
    holdSettings_ = held;
    saveSettings();
    reportSettingsFailure();
}

void SelectionCommands::restore(const Selections& selections) {
    // A history step's restore can change several selections, and running it under holdWhile makes
    // that one settings write.
    holdWhile([&] { document_.restoreSelections(selections); });
}

}  // namespace qzt
