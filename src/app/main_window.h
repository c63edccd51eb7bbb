#pragma once
// The main window: every menu and editor control, the state the whole run
// shares (working directory, selections, image, line buffer) and the
// handlers of its controls.
//
// Object names are the system's control names. Members of a control group
// carry the group name with the index in parentheses, the same everywhere:
// "mnuSerialConfig(1)".."(6)", "mnuModelConfig(1)"/"(2)",
// "mnuFrequencyRange(0)".."(5)", "mebFMChannels(0)".."(5)",
// "lblChannelNumber(0)".."(5)".
#include <QChar>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/edit_history.h"
#include "app/factory_host.h"
#include "app/menu_builder.h"
#include "files/line_buffer.h"
#include "image/configuration_model.h"
#include "image/editor_document.h"
#include "image/send_check.h"
#include "image/radio_models.h"
#include "image/scanner_image.h"
#include "link/port_naming.h"
#include "link/scanner_link.h"
#include "app/transfer_messages.h"
#include "ui/indexed_name.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;

namespace qzt {

class CalculatorPanel;
class ChannelListPanel;
class EditCommands;
class EditorEncoding;
class EditorStatus;
class FileCommands;
class HistoryCommands;
class PlanCommands;
class UnsavedEdits;
class FmPresetsPanel;
class SelectionCommands;
class SettingsPanel;
class CaptionButton;
class ChannelTableWindow;
class Clock;
class Dialogs;
class EntryField;
struct Band;
class Port;
class RadioCommands;
class ToggleLabel;
class TransferPanel;
class frmAbout;
class frmFactoryConfig;

class frmMain : public QMainWindow,
                public FactoryHost,
                private ConfigurationListener,
                private WholeStateOwner {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 490;
    static constexpr int kClientHeight = 464;

    frmMain(Dialogs& dialogs, Port& port, Clock& clock, QWidget* parent = nullptr);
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
    // The About window while it is loaded (shown or hidden), else null.
    frmAbout* aboutWindow() const;
    // The factory window while it is loaded, else null.
    frmFactoryConfig* factoryWindow() const;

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

    // Puts a backup into the editor as Open Backup does; whether it did.
    bool openBackupFile(const std::filesystem::path& file);

    // Selections.
    void mnuSerialConfig_Click(int index);
    void mnuFindCable_Click();
    void mnuModelConfig_Click(int index);
    void mnuFrequencyRange_Click(int index);
    void FMOptionsON();
    void FMOptionsOFF();

    // The editor's configuration: the controls show it and change it
    // through its operations; a change made to it shows in the controls.
    // The document holds it with the model, the band and the image's cells.
    EditorDocument& configuration() { return document_; }
    const EditorDocument& configuration() const { return document_; }
    EditorDocument& document() { return document_; }
    const EditorDocument& document() const { return document_; }
    // The Edit menu's undo history over it (main_window_edit.cpp).
    EditHistory& editHistory();
    // The "Channel Table" window while it is loaded, else null.
    ChannelTableWindow* channelTableWindow() const;
    // Channel Selection shows channel number n, as a pick of the user's would.
    void selectInChannelSelection(int number);

    // Image <-> editor.
    void ReloadFormData();
    // On SquelchNotANumber only cell 1 has been written.
    EncodeResult UpdateDatafile();

    // Editor.
    void mebDefaultChannel_LostFocus();
    void mebPriorityScanChannel_LostFocus();
    void mebFMChannels_LostFocus(int index);
    void mebChannelNumber_GotFocus();
    void mebFrequency_GotFocus();

    // Lets events run, as a transfer does between packets.
    void processEvents() override;

    // The window's dialogs: its boxes and its beep.
    MessageAnswer message(const std::string& title, const std::vector<std::string>& lines,
                          MessageIcon icon, MessageButtons buttons);
    void beep();

public slots:
    void mnuFileNew_Click();
    void mnuOpenFile_Click();
    void mnuSaveAs_Click();
    void mnuExit_Click();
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
    void mnuFlashFirmware_Click();
    void mebScanHoldTime_KeyPress(QChar key);

    // Backups, Verify Scanner and the channel plan (main_window_files.cpp).
    void mnuOpenBackup_Click();
    void mnuExportChannelPlan_Click();
    void mnuImportChannelPlan_Click();
    void mnuPrintChannelPlan_Click();
    void mnuVerifyScanner_Click();
    void mnuChannelTable_Click();
    // The radio's history over the backups.
    void mnuHistory_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void setFocusOrder();
    // Accessible names, labels tied to fields, keyboard paths (main_window_accessibility.cpp).
    void describeForAssistiveTechnology();
    void connectHandlers();
    WholeState wholeState() const override;
    void restoreWholeState(const WholeState& state) override;
    void restoreSelections(const Selections& selections) override;

    std::filesystem::path inWorkingDirectory(const std::string& fileName) const;

    void saveSettings();
    void reportSettingsFailure();
    void endNow();
    // The radio commands with what they take from the rest of the window.
    void assembleRadioCommands();
    // Shows the factory window, loading it first if it is not loaded.
    void showFactoryWindow();

    // The selections' notices, told before the history records the change.
    void configurationChanged(const ConfigurationChange& change) override;
    // The image ready to go, or the "Error Message" box that says why not,
    // ending with what was not done. Into the window's own image this is the
    // encode of Write Scanner and Save As; a copy leaves the editor alone.
    bool prepareToSend(ScannerImage& image, bool checkCells, const std::string& notDone);
    // "Invalid File...Please Reload File." unless the image is valid.
    bool refuseInvalidImage();

    // A backup of what a complete read brought, of what a write is about to
    // send; a backup that fails leaves a note for the status line.
    void backUpRead();
    void backUpBeforeWrite(const ScannerImage& sent);
    // The file side's parts (main_window/): the status line, the keeping of
    // unsaved edits, the file and channel plan commands, the History window.
    void buildFileParts();
    // For the radio commands, which report through them (main_window_files.cpp).
    bool replaceEditor(const QString& stepName, const std::function<void()>& command);
    using FileNaming = std::function<std::string(const std::filesystem::path&)>;
    void editorHolds(const std::filesystem::path& file, const std::string& source = {});
    void reportDone(const std::function<std::string(const FileNaming&)>& done, bool namesEditorFile = false,
                    bool notesUnsavedChanges = false);
    void reportWriting();

    Dialogs& dialogs_;
    Port& port_;
    Clock& clock_;
    // Over the transfer panel, which shows its progress.
    std::unique_ptr<ScannerLink> link_;

    std::string workingDirectory_;
    EditorDocument document_;
    LineBuffer lineBuffer_;
    // Where the editor's configuration came from, as the printed plan names it.
    std::string configurationName_;
    std::filesystem::path sentBackup_;
    // Cell 4 as the configuration the editor holds was loaded, before the
    // model and band commands rewrote it.
    std::string loadedModelCode_;

    // The window's parts.
    SettingsPanel* settings_ = nullptr;
    ChannelListPanel* channelList_ = nullptr;
    FmPresetsPanel* fmPresets_ = nullptr;
    CalculatorPanel* calculator_ = nullptr;
    SelectionCommands* selections_ = nullptr;
    EditCommands* edit_ = nullptr;
    std::unique_ptr<EditorEncoding> encoding_;

    // Transfer area and the radio commands: parts of their own.
    TransferPanel* transfer_ = nullptr;
    RadioCommands* radio_ = nullptr;

    // Menus; the indexed groups keep the system's numbering.
    QMenu* mnuFile_ = nullptr;
    QMenu* mnuModel_ = nullptr;
    QMenu* mnuFrequencyBand_ = nullptr;
    QMenu* mnuOperations_ = nullptr;
    QMenu* mnuHelp_ = nullptr;
    QAction* mnuFileNew_ = nullptr;
    QAction* mnuOpenFile_ = nullptr;
    QAction* mnuSaveAs_ = nullptr;
    QAction* mnuExit_ = nullptr;
    QAction* mnuReadScanner_ = nullptr;
    QAction* mnuWriteScanner_ = nullptr;
    QAction* mnuFlashFirmware_ = nullptr;
    QAction* mnuContents_ = nullptr;
    QAction* mnuOntheWeb_ = nullptr;
    QAction* mnuAbout_ = nullptr;
    QAction* mnuOpenBackup_ = nullptr;
    QAction* mnuExportChannelPlan_ = nullptr;
    QAction* mnuImportChannelPlan_ = nullptr;
    QAction* mnuPrintChannelPlan_ = nullptr;
    QAction* mnuVerifyScanner_ = nullptr;

    BuiltMenus menus_;
    EditHistory* history_ = nullptr;

    QPointer<frmAbout> about_;
    // A window of its own, not a child: deleted here at the latest.
    QPointer<frmFactoryConfig> factory_;

    // Declared after the document, so they are destroyed before it, which they follow.
    std::unique_ptr<EditorStatus> status_;
    std::unique_ptr<UnsavedEdits> unsaved_;
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<PlanCommands> plans_;
    std::unique_ptr<HistoryCommands> historyCommands_;
};

}  // namespace qzt
