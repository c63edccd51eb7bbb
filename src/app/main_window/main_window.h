#pragma once
// The main window assembles its parts and keeps the handlers of its controls,
// each a call into the part that does the work:
//   SettingsPanel, ChannelListPanel, FmPresetsPanel, CalculatorPanel and
//   TransferPanel   the controls of the client area, over the document;
//   SelectionCommands  the Serial Port, Model and Frequency Band menus, Config.ini;
//   FileCommands, PlanCommands, HistoryCommands  the File menu's work;
//   RadioCommands, RadioBackups  the Operations menu's work and its backups;
//   EditCommands     the Edit menu and the Channel Table;
//   EditorStatus, UnsavedEdits  the status line, and edits kept before they are replaced.
// The window itself holds the document, the undo steps and the menus; the
// document alone holds what the editor edits, where it came from and whether
// it is saved.
//
// Object names are the system's control names. Members of a control group
// carry the group name with the index in parentheses, the same everywhere:
// "mnuSerialConfig(1)".."(6)", "mnuModelConfig(1)"/"(2)",
// "mnuFrequencyRange(0)".."(5)", "mebFMChannels(0)".."(5)",
// "lblChannelNumber(0)".."(5)".
#include <QChar>
#include <QMainWindow>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/undo_steps.h"
#include "app/factory_host.h"
#include "app/menu_builder.h"
#include "files/line_buffer.h"
#include "image/configuration_model.h"
#include "image/editor_document.h"
#include "image/scanner_image.h"
#include "link/scanner_link.h"

namespace qzt {

class CalculatorPanel;
class ChannelListPanel;
class ChannelTableWindow;
class Clock;
class Dialogs;
class EditCommands;
class EditorEncoding;
class EditorStatus;
class FileCommands;
class FmPresetsPanel;
class HistoryCommands;
class PlanCommands;
class Port;
class RadioBackups;
class RadioCommands;
class SelectionCommands;
class SettingsPanel;
class TransferPanel;
class UnsavedEdits;
class frmAbout;
class frmFactoryConfig;

class frmMain : public QMainWindow, public FactoryHost, private ConfigurationListener {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 490;
    static constexpr int kClientHeight = 464;

    // workingFolder: where the settings, the default files and the backups
    // are; the port finds the device names there too.
    frmMain(Dialogs& dialogs, Port& port, Clock& clock,
            const std::filesystem::path& workingFolder = std::filesystem::current_path(), QWidget* parent = nullptr);
    ~frmMain() override;

    // Start-up. Returns false, with the reason already shown, when the
    // program cannot start (settings file or default file unusable).
    bool Form_Load();

    // State owned by the window.
    const LineBuffer& lineBuffer() const { return lineBuffer_; }
    LineBuffer& lineBuffer() { return lineBuffer_; }
    int portNumber() const;
    const std::string& workingDirectory() const { return workingDirectory_; }
    Port& port() { return port_; }
    Clock& clock() override { return clock_; }
    Teller& teller() override;
    // The exchanges with the radio over this window's port, clock and display;
    // the flash and the factory window use it too.
    ScannerLink& link() override { return *link_; }
    // Lets events run, as a transfer does between packets.
    void processEvents() override;
    // The About window while it is loaded (shown or hidden), else null.
    frmAbout* aboutWindow() const;
    // The factory window while it is loaded, else null.
    frmFactoryConfig* factoryWindow() const;
    // The "Channel Table" window while it is loaded, else null.
    ChannelTableWindow* channelTableWindow() const;

    // Runs a command that talks to the radio unless one runs already: one
    // at a time, and input arriving meanwhile is dropped. False when refused.
    // The channel plan's commands run the same way, so none starts while the
    // radio is busy and no radio command starts while their dialogs are open.
    bool runRadioCommand(const std::function<void()>& command) override;
    bool radioCommandRunning() const;

    // Ends the program at a safe point: at once when no radio command runs,
    // else once the running one has ended with its closing message. The port
    // is closed first, which frees it for other programs.
    void endSafely();
    bool endRequested() const;

    // The editor's configuration: the controls show it and change it
    // through its operations; a change made to it shows in the controls.
    // The document holds it with the model, the band, the image's cells,
    // where it came from and whether it is saved.
    EditorDocument& document() { return document_; }
    const EditorDocument& document() const { return document_; }

    // Puts a backup into the editor as Open Backup does; whether it did.
    bool openBackupFile(const std::filesystem::path& file);
    // Channel Selection shows channel number n, as a pick of the user's would.
    void selectInChannelSelection(int number);

    // Image <-> editor.
    void ReloadFormData();
    // On SquelchNotANumber only cell 1 has been written.
    EncodeResult UpdateDatafile();

    // The handlers (main_window_handlers.cpp).
    void mnuSerialConfig_Click(int index);
    void mnuFindCable_Click();
    void mnuModelConfig_Click(int index);
    void mnuFrequencyRange_Click(int index);
    void FMOptionsON();
    void FMOptionsOFF();
    void mebDefaultChannel_LostFocus();
    void mebPriorityScanChannel_LostFocus();
    void mebFMChannels_LostFocus(int index);
    void mebChannelNumber_GotFocus();
    void mebFrequency_GotFocus();

public slots:
    void mnuFileNew_Click();
    void mnuOpenFile_Click();
    void mnuSaveAs_Click();
    void mnuOpenBackup_Click();
    void mnuExportChannelPlan_Click();
    void mnuImportChannelPlan_Click();
    void mnuPrintChannelPlan_Click();
    void mnuHistory_Click();
    void mnuExit_Click();
    void mnuChannelTable_Click();
    void mnuContents_Click();
    void mnuOntheWeb_Click();
    void mnuAbout_Click();

    void cmdAddChannel_Click();
    void cmdDeleteChannel_Click();
    void cmbCTCSS_Click();
    void lblBatterySave_Click();
    void lblBacklight_Click();

    void cmdRead_Click();
    void mnuReadScanner_Click();
    void cmdWrite_Click();
    void mnuWriteScanner_Click();
    void mnuVerifyScanner_Click();
    void mnuFlashFirmware_Click();
    void mebScanHoldTime_KeyPress(QChar key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The assembly (main_window.cpp): the client area's panels, the menus with
    // the undo steps, then the commands, each given what it needs.
    void buildControls();
    void buildMenus();
    void assembleCommands();
    void assembleRadioCommands();
    void assembleFileCommands();
    void setFocusOrder();
    void connectHandlers();

    // The selections' notices, told before the history records the change.
    void configurationChanged(const ConfigurationChange& change) override;

    void endNow();
    // Shows the factory window, loading it first if it is not loaded.
    void showFactoryWindow();

    Dialogs& dialogs_;
    Port& port_;
    Clock& clock_;
    // Over the transfer panel, which shows its progress.
    std::unique_ptr<ScannerLink> link_;

    const std::string workingDirectory_;
    EditorDocument document_;
    LineBuffer lineBuffer_;

    BuiltMenus menus_;
    UndoSteps* undo_ = nullptr;

    // The client area's parts, children of the window.
    SettingsPanel* settings_ = nullptr;
    TransferPanel* transfer_ = nullptr;
    ChannelListPanel* channelList_ = nullptr;
    FmPresetsPanel* fmPresets_ = nullptr;
    CalculatorPanel* calculator_ = nullptr;
    // The commands' parts, children of the window.
    SelectionCommands* selections_ = nullptr;
    EditCommands* edit_ = nullptr;
    RadioCommands* radio_ = nullptr;
    // Declared after the document, so they are destroyed before it, which they follow.
    std::unique_ptr<EditorEncoding> encoding_;
    std::unique_ptr<EditorStatus> status_;
    std::unique_ptr<UnsavedEdits> unsaved_;
    std::unique_ptr<RadioBackups> backups_;
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<PlanCommands> plans_;
    std::unique_ptr<HistoryCommands> historyCommands_;

    QPointer<frmAbout> about_;
    // A window of its own, not a child: deleted here at the latest.
    QPointer<frmFactoryConfig> factory_;
};

}  // namespace qzt
