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
class FmPresetsPanel;
class CaptionButton;
class ChannelTableWindow;
class Clock;
class Dialogs;
class EntryField;
struct Band;
struct BackupEntry;
struct FileDialogSetup;
class Port;
class RadioCommands;
class StatusLine;
class ToggleLabel;
class TransferPanel;
class UnsavedBackupBar;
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
    int portNumber() const { return portNumber_; }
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
    void InvalidEntry();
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

    // Backups, Verify Scanner and the channel plan (main_window_backups.cpp,
    // main_window_plan.cpp).
    void mnuOpenBackup_Click();
    void mnuExportChannelPlan_Click();
    void mnuImportChannelPlan_Click();
    void mnuPrintChannelPlan_Click();
    void mnuVerifyScanner_Click();
    void mnuChannelTable_Click();
    // The radio's history over the backups (main_window_history.cpp).
    void mnuHistory_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class LoadOutcome { Loaded, NotValid, Failed };

    void buildControls();
    void buildMenus();
    void setFocusOrder();
    // Accessible names, labels tied to fields, keyboard paths (main_window_accessibility.cpp).
    void describeForAssistiveTechnology();
    void connectHandlers();
    // The Edit menu's commands.
    void connectEditMenu();
    enum class EditCommand { Cut, Copy, Paste, SelectAll };
    void editCommand(EditCommand command);
    WholeState wholeState() const override;
    void restoreWholeState(const WholeState& state) override;
    void restoreSelections(const Selections& selections) override;
    // The menus' marks, and after a model command its presets and backlight, as the document holds them.
    void showSelections(ConfigurationChange::Kind kind);

    std::filesystem::path inWorkingDirectory(const std::string& fileName) const;

    // The model and band commands without their report; start-up and the
    // decoding run several in a row and report a settings failure once.
    void selectModel(int index);
    void selectBand(int index);
    void saveSettings();
    // Tells, on each Serial Port entry, which device the port number stands for.
    void describePortDevices();
    void reportSettingsFailure();
    void endNow();
    // The radio commands with what they take from the rest of the window.
    void assembleRadioCommands();
    // Shows the factory window, loading it first if it is not loaded.
    void showFactoryWindow();

    // New's work; at start-up its failures are start-up failures.
    bool loadDefaultFile(bool atStartUp);
    LoadOutcome loadConfiguration(const std::filesystem::path& file, std::string& error);
    void showInvalidScannerFile();

    // The controls follow the configuration (main_window_editor.cpp).
    void configurationChanged(const ConfigurationChange& change) override;
    void showWholeConfiguration();
    void showSetting(Field field, bool always);
    // The widgets' own edits become the configuration's operations.
    void connectEditorToConfiguration();
    // The image ready to go, or the "Error Message" box that says why not,
    // ending with what was not done. Into the window's own image this is the
    // encode of Write Scanner and Save As; a copy leaves the editor alone.
    bool prepareToSend(ScannerImage& image, bool checkCells, const std::string& notDone);
    SendCheck encodeEditor(ScannerImage& image, bool checkCells);
    // "Invalid File...Please Reload File." unless the image is valid.
    bool refuseInvalidImage();
    void rejectEntry(EntryField* field);
    void dropChannelListSelection();

    // Open File...'s work, from the folder the dialog starts in.
    void openConfigurationFile(const FileDialogSetup& setup, bool backup = false);
    // The open of a file chosen, as one undo step; whether it was loaded.
    bool openChosenFile(const std::filesystem::path& file, bool backup);
    // The work of the channel plan's commands, run one at a time.
    void exportChannelPlan();
    // The plan of fields, named as the printed page names its configuration.
    void exportPlanOf(const Configuration& fields, const Band& band, int radioType, const std::string& name);
    // A backup's plan, from the History window.
    void exportBackupPlan(const std::filesystem::path& file);
    void importChannelPlan();
    void printChannelPlan();
    // A backup of what a complete read brought, of what a write is about to
    // send; a backup that fails leaves a note for the status line.
    void backUpRead();
    void backUpBeforeWrite(const ScannerImage& sent);
    // Changes neither saved nor written are kept as an "unsaved" backup when
    // a command replaces them and at exit; the next start names the newest.
    // A command that replaces the editor's configuration, as one step whose
    // replaced edits are kept first; false when it replaced nothing.
    bool replaceEditor(const QString& stepName, const std::function<void()>& command);
    // Empty when the configuration was kept as an unsaved backup, else why not.
    std::string keepAsUnsavedBackup(const ScannerImage& image, Configuration edited,
                                    std::filesystem::path& saved);
    // Keeps what can be kept at exit; why the rest could not be, one line each.
    std::vector<std::string> keepUnsavedChanges();
    // Whether the window may close: everything was kept, or the user, told
    // what could not be, saved elsewhere or chose to end anyway.
    bool mayCloseKeepingChanges();
    void noteUnsavedBackup();
    // The bar below the client area that offers it (main_window_backup_offer.cpp);
    // the window grows by the bar while it stands and every control keeps its place.
    void offerUnsavedBackup(const BackupEntry& newest, int earlier);
    void withdrawBackupOffer();
    // A backup was opened: the offer of that one has been taken.
    void backupOpened(const std::filesystem::path& file);

    // The status line (main_window_status.cpp). done says what was done,
    // without a full stop, naming files through the naming it is given;
    // namesEditorFile when the last file it names is the one the editor holds.
    using FileNaming = std::function<std::string(const std::filesystem::path&)>;
    void buildStatusLine();
    // The editor now holds the file, or what source says when file is empty.
    void editorHolds(const std::filesystem::path& file, const std::string& source = {});
    // notesUnsavedChanges: the line says when the editor holds changes not saved.
    void reportDone(const std::function<std::string(const FileNaming&)>& done, bool namesEditorFile = false,
                    bool notesUnsavedChanges = false);
    // After an undo or redo of a whole step, and while a write runs, the line
    // says what the editor holds now.
    void followWholeStepsInStatusLine();
    void reportWriting();
    // The line as last reported, with what it says of the band now; shown
    // again when the band changes.
    void showStatusLine();
    // Which band the frequencies are shown for when the configuration does
    // not store one or its model code is for the other band group; else empty.
    std::string bandNote(bool whole) const;
    // The editor's channel plan needs a band; nullptr after telling the user.
    const Band* planBand();

    Dialogs& dialogs_;
    Port& port_;
    Clock& clock_;
    // Over the transfer panel, which shows its progress.
    std::unique_ptr<ScannerLink> link_;

    std::string workingDirectory_;
    int portNumber_ = 0;
    EditorDocument document_;
    LineBuffer lineBuffer_;
    std::optional<std::string> settingsFailure_;
    bool holdSettings_ = false;  // start-up saves the settings once, at its end
    // Where the editor's configuration came from, as the printed plan names it.
    std::string configurationName_;
    std::string backupNote_;
    // The offer of the unsaved backup the last session left, while it stands,
    // and the height the window grew by for it.
    QPointer<UnsavedBackupBar> backupOffer_;
    int backupOfferHeight_ = 0;
    // What became of the edits the last command replaced, for the status line.
    std::string replacedNote_;
    // Replaced edits whose backup could not be written; tried again at exit.
    std::vector<WholeState> unkeptEdits_;
    // The file the editor's configuration came from, or what it came from
    // when no file holds it, and what has changed it since.
    std::filesystem::path editorFile_;
    std::string editorSource_;
    std::string editorChange_;
    std::filesystem::path sentBackup_;
    // The undo history's position as the status line last saw it, and
    // whether the step that moved it put back a whole state.
    int historyIndex_ = 0;
    bool wholeStateRestored_ = false;
    // The line, tooltip and shorter line last reported, without the band note.
    std::array<QString, 3> reported_;
    // Cell 4 as the configuration the editor holds was loaded, before the
    // model and band commands rewrote it.
    std::string loadedModelCode_;

    // Settings area.
    QLabel* Label1_ = nullptr;
    QLabel* Label2_ = nullptr;
    QLabel* Label3_ = nullptr;
    QLabel* Label4_ = nullptr;
    QLabel* Label5_ = nullptr;
    QLabel* Label11_ = nullptr;
    EntryField* mebScanHoldTime_ = nullptr;
    EntryField* mebSquelchSetting_ = nullptr;
    EntryField* mebDefaultChannel_ = nullptr;
    EntryField* mebPriorityScanChannel_ = nullptr;
    ToggleLabel* lblBatterySave_ = nullptr;
    ToggleLabel* lblBacklight_ = nullptr;

    // Transfer area and the radio commands: parts of their own.
    TransferPanel* transfer_ = nullptr;
    RadioCommands* radio_ = nullptr;

    // Channel list, tones, presets, calculator.
    QGroupBox* Frame1_ = nullptr;
    QComboBox* cmbChannelList_ = nullptr;
    CaptionButton* cmdAddChannel_ = nullptr;
    CaptionButton* cmdDeleteChannel_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    QLabel* Label9_ = nullptr;
    QComboBox* cmbChannel_ = nullptr;
    QLabel* Label10_ = nullptr;
    QComboBox* cmbCTCSS_ = nullptr;
    // Parts of their own; the pointers below are theirs, for focus order and names.
    FmPresetsPanel* fmPresets_ = nullptr;
    CalculatorPanel* calculator_ = nullptr;
    QGroupBox* frmFMPresetChannels_ = nullptr;
    std::array<QLabel*, kFmPresets> lblChannelNumber_{};
    std::array<EntryField*, kFmPresets> mebFMChannels_{};
    QGroupBox* Frame3_ = nullptr;
    QLabel* Label6_ = nullptr;
    EntryField* mebChannelNumber_ = nullptr;
    QLabel* Label7_ = nullptr;
    EntryField* mebFrequency_ = nullptr;

    // Menus; the indexed groups keep the system's numbering.
    StatusLine* lblStatus_ = nullptr;

    QMenu* mnuFile_ = nullptr;
    QMenu* mnuSerialPort_ = nullptr;
    QAction* mnuFindCable_ = nullptr;
    QMenu* mnuModel_ = nullptr;
    QMenu* mnuFrequencyBand_ = nullptr;
    QMenu* mnuOperations_ = nullptr;
    QMenu* mnuHelp_ = nullptr;
    QAction* mnuFileNew_ = nullptr;
    QAction* mnuOpenFile_ = nullptr;
    QAction* mnuSaveAs_ = nullptr;
    QAction* mnuExit_ = nullptr;
    std::array<QAction*, kSerialPortCount + 1> mnuSerialConfig_{};  // 1..6
    std::array<QAction*, kModelCount + 1> mnuModelConfig_{};  // 1..kModelCount
    std::array<QAction*, kBandCount> mnuFrequencyRange_{};    // 0..5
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
    QMenu* mnuEdit_ = nullptr;
    QAction* mnuUndo_ = nullptr;
    QAction* mnuRedo_ = nullptr;
    QAction* mnuCut_ = nullptr;
    QAction* mnuCopy_ = nullptr;
    QAction* mnuPaste_ = nullptr;
    QAction* mnuSelectAll_ = nullptr;
    QAction* mnuChannelTable_ = nullptr;
    QPointer<ChannelTableWindow> table_;

    QPointer<frmAbout> about_;
    // A window of its own, not a child: deleted here at the latest.
    QPointer<frmFactoryConfig> factory_;
};

}  // namespace qzt
