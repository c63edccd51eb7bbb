/*
 * Builds the main window, starts it up and routes its commands. The constructor creates the parts
 * in a fixed order, because later steps dereference parts that earlier ones must have set: the
 * transfer panel for the link, and the edit history for the encoding and the radio commands.
 * Form_Load then takes the working folder, starts the selections, loads the default file with
 * settings writes held back, and clears the undo history. Every radio action, from a button, a
 * menu item or a key in the scan hold time field, goes through runRadioCommand, so only one runs
 * at a time. Enabled state is passed on to the factory and channel table windows, and endNow keeps
 * unsaved edits, closes the port and leaves the event loop.
 */
#include "app/main_window.h"
#include "app/form_controls.h"

#include <cstdio>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "app/about_window.h"
#include "app/channel_table_window.h"
#include "app/accessible_controls.h"
#include "app/start_up_style.h"
#include "app/caption_button.h"
#include "app/entry_field.h"
#include "app/channel_table_window.h"
#include "app/main_window/radio_commands.h"
#include "app/main_window/transfer_panel.h"
#include "app/toggle_label.h"
#include "app/frm_factory_config.h"
#include "app/main_window/channel_list_panel.h"
#include "app/main_window/edit_commands.h"
#include "app/main_window/editor_encoding.h"
#include "app/main_window/selection_commands.h"
#include "app/main_window/settings_panel.h"
#include "app/main_window/editor_status.h"
#include "app/main_window/file_commands.h"
#include "app/main_window/history_commands.h"
#include "app/main_window/plan_commands.h"
#include "app/main_window/unsaved_edits.h"
#include "app/main_window/radio_commands.h"
#include "app/main_window/transfer_panel.h"
#include "factory/service_keys.h"
#include "files/settings_file.h"
#include "image/radio_models.h"
#include "image/tone_table.h"
#include "link/clock.h"
#include "link/port.h"
#include "link/port_lock.h"
#include "ui/dialogs.h"
#include "ui/window_font.h"
#include "ui/window_placement.h"

// Q_INIT_RESOURCE is called from a free function outside the namespace. The constructor calls it
// before any icon is read from the ":/" resource paths.
static void initResources() { Q_INIT_RESOURCE(resources); }

namespace qzt {
frmMain::frmMain(Dialogs& dialogs, Port& port, Clock& clock, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), port_(port), clock_(clock) {
    // Must come before pngIcon loads ":/icons/varnell.png", which lives in these resources.
    initResources();
    // A program refused the port then learns it is the window that holds it.
    declareLockHolderWindow(true);
    installAccessibleControls();  // before the first control asks for its interface
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Varnell V1.5"));
    setWindowIcon(pngIcon({QStringLiteral(":/icons/varnell.png")}));
    // With CustomizeWindowHint, the frame shows only the listed buttons. There is no maximize
    // hint, so the frame offers no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(windowFont());

    // The controls follow the document before the undo history records it.
    buildControls();
    // The link reports progress to the transfer panel, so buildControls must have created
    // transfer_ by this point.
    link_ = std::make_unique<ScannerLink>(port_, clock_, *transfer_);
    // From here the window hears every configuration change through configurationChanged, until
    // the destructor removes it.
    document_.addListener(this);
    buildMenus();
    // The encoding is given a callback that clears the channel list's selections; EditorEncoding
    // decides when to call it.
    encoding_ = std::make_unique<EditorEncoding>(document_, *history_, dialogs_,
                                                 [this] { channelList_->clearSelections(); });
    // On a model change, the FM preset controls are switched on or off by the model's
    // hasFmPresets, then the settings panel shows the model. The second reaction makes the radio
    // commands forget the scanner model they held.
    selections_ = new SelectionCommands(
        document_, *history_, dialogs_, port_, clock_, menus_,
        SelectionCommands::Reactions{[this](const RadioModel& model) {
                                         if (model.hasFmPresets)
                                             FMOptionsON();
                                         else
                                             FMOptionsOFF();
                                         settings_->showModel(model);
                                     },
                                     [this] { radio_->forgetScannerModel(); }},
        this);
    edit_ = new EditCommands(document_, *history_, dialogs_, menus_, this);
    // The main window's Channel Selection follows the table's current row.
    connect(edit_, &EditCommands::currentChannelChanged, this, &frmMain::selectInChannelSelection);
    // Placed after the link and the edit history exist, because RadioCommands takes *link_ and
    // *history_ by reference.
    assembleRadioCommands();
    setFocusOrder();
    connectHandlers();
    describeForAssistiveTechnology();
    buildFileParts();
    // The status line lies below the client area: the window grows by it.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

frmMain::~frmMain() {
    // The factory window has no parent, so Qt's child deletion never reaches it. If it is already
    // gone, data() is null and the delete does nothing.
    delete factory_.data();
    // document_ is a member that is still alive here, so the listener is removed before the
    // document is destroyed.
    document_.removeListener(this);
}

frmAbout* frmMain::aboutWindow() const { return about_.data(); }

void frmMain::assembleRadioCommands() {
    RadioCommands::Needs needs;
    // Each need captures this and forwards to a private member. RadioCommands thus reaches the
    // window only through these calls.
    needs.replaceEditor = [this](const QString& stepName, const std::function<void()>& command) {
        return replaceEditor(stepName, command);
    };
    needs.reloadEditor = [this] { ReloadFormData(); };
    needs.refuseInvalidImage = [this] { return refuseInvalidImage(); };
    needs.prepareToSend = [this](ScannerImage& image, bool checkCells, const std::string& notDone) {
        return prepareToSend(image, checkCells, notDone);
    };
    needs.backUpRead = [this] { backUpRead(); };
    // Returns sentBackup_ as it stands once backUpBeforeWrite has run for the image about to be
    // sent.
    needs.backUpBeforeWrite = [this](const ScannerImage& sent) {
        backUpBeforeWrite(sent);
        return sentBackup_;
    };
    needs.reportWriting = [this] { reportWriting(); };
    needs.reportDone = [this](const std::function<std::string(const FileNaming&)>& done) { reportDone(done); };
    // Reads workingDirectory_ at call time, so it sees the value that Form_Load set.
    needs.workingFolder = [this] { return std::filesystem::path(workingDirectory_); };
    needs.endNow = [this] { endNow(); };
    radio_ = new RadioCommands(document_, *history_, dialogs_, *link_, clock_, *transfer_, lineBuffer_,
                               std::move(needs), this);
}

// Returns false when RadioCommands refuses because a command is already running.
bool frmMain::runRadioCommand(const std::function<void()>& command) { return radio_->run(command); }
bool frmMain::radioCommandRunning() const { return radio_->running(); }
void frmMain::endSafely() { radio_->endSafely(); }
bool frmMain::endRequested() const { return radio_->endRequested(); }

// The button and its menu item share one path, so both are refused alike while a command runs.
void frmMain::cmdRead_Click() { runRadioCommand([this] { radio_->readScanner(); }); }
void frmMain::mnuReadScanner_Click() { cmdRead_Click(); }
void frmMain::cmdWrite_Click() { runRadioCommand([this] { radio_->writeScanner(); }); }
void frmMain::mnuWriteScanner_Click() { cmdWrite_Click(); }
void frmMain::mnuVerifyScanner_Click() { runRadioCommand([this] { radio_->verifyScanner(); }); }
void frmMain::mnuFlashFirmware_Click() { runRadioCommand([this] { radio_->flashFirmware(); }); }

void frmMain::mebScanHoldTime_KeyPress(QChar key) {
    // Takes nothing away: every key goes on to the field, where a control
    // character inserts nothing.
    if (radioCommandRunning()) return;
    // A typed character that equals kFactoryWindowKey opens the factory window, and one equal to
    // kFirmwareUpdateKey starts a firmware flash. Both are ignored while a radio command runs.
    if (key.unicode() == kFactoryWindowKey)
        showFactoryWindow();
    else if (key.unicode() == kFirmwareUpdateKey)
        mnuFlashFirmware_Click();
}

frmFactoryConfig* frmMain::factoryWindow() const { return factory_.data(); }

void frmMain::showFactoryWindow() {
    // The factory window is loaded once and reused; later calls only show, raise and focus it. It
    // takes the main window's enabled state, so it opens disabled if a transfer is running.
    if (!factory_) {
        factory_ = new frmFactoryConfig(*this);
        factory_->setWindowIcon(windowIcon());
        factory_->setEnabled(isEnabled());
        factory_->Form_Load();
    }
    factory_->show();
    factory_->raise();
    factory_->activateWindow();
}

// A transfer lets events run after every packet with this window disabled;
// the factory window shares its port, so it follows.
void frmMain::changeEvent(QEvent* event) {
    // The base handler still runs after the enabled state has been passed on.
    if (event->type() == QEvent::EnabledChange && factory_) factory_->setEnabled(isEnabled());
    if (event->type() == QEvent::EnabledChange && channelTableWindow()) channelTableWindow()->setEnabled(isEnabled());
    QMainWindow::changeEvent(event);
}

void frmMain::endNow() {
    // No one may be there to answer a question: say what was lost where it is seen.
    for (const std::string& problem : unsaved_->keepUnsavedChanges())
        std::fprintf(stderr, "varnell: unsaved changes could not be kept. %s\n", problem.c_str());
    // The port is closed before the exit, so other programs can open it once this one ends.
    port_.close();
    // Leaves every event loop, a box's too, so nothing waits for an answer.
    QCoreApplication::exit(0);
}

std::filesystem::path frmMain::inWorkingDirectory(const std::string& fileName) const {
    return std::filesystem::path(workingDirectory_) / fileName;
}

void frmMain::connectHandlers() {
    connect(mnuFileNew_, &QAction::triggered, this, &frmMain::mnuFileNew_Click);
    connect(mnuOpenFile_, &QAction::triggered, this, &frmMain::mnuOpenFile_Click);
    connect(mnuSaveAs_, &QAction::triggered, this, &frmMain::mnuSaveAs_Click);
    connect(mnuExit_, &QAction::triggered, this, &frmMain::mnuExit_Click);
    connect(mnuOpenBackup_, &QAction::triggered, this, &frmMain::mnuOpenBackup_Click);
    connect(menus_.action(QStringLiteral("mnuHistory")), &QAction::triggered, this, &frmMain::mnuHistory_Click);
    connect(mnuExportChannelPlan_, &QAction::triggered, this, &frmMain::mnuExportChannelPlan_Click);
    connect(mnuImportChannelPlan_, &QAction::triggered, this, &frmMain::mnuImportChannelPlan_Click);
    connect(mnuPrintChannelPlan_, &QAction::triggered, this, &frmMain::mnuPrintChannelPlan_Click);
    connect(mnuVerifyScanner_, &QAction::triggered, this, &frmMain::mnuVerifyScanner_Click);
    // n runs from 1 to kSerialPortCount, matching names such as "mnuSerialConfig(1)". Each lambda
    // captures its own n by value, so each action passes its own index.
    for (int n = 1; n <= kSerialPortCount; ++n) {
        connect(menus_.action(indexedName("mnuSerialConfig", n)), &QAction::triggered, this,
                [this, n] { mnuSerialConfig_Click(n); });
    }
    connect(menus_.action(QStringLiteral("mnuFindCable")), &QAction::triggered, this, [this] { mnuFindCable_Click(); });
    for (int n = 1; n <= kModelCount; ++n) {
        connect(menus_.action(indexedName("mnuModelConfig", n)), &QAction::triggered, this,
                [this, n] { mnuModelConfig_Click(n); });
    }
    // The band actions are numbered by band.index, not by a counter, so their names follow the
    // indexes in kBands.
    for (const Band& band : kBands) {
        connect(menus_.action(indexedName("mnuFrequencyRange", band.index)), &QAction::triggered, this,
                [this, i = band.index] { mnuFrequencyRange_Click(i); });
    }
    connect(menus_.action(QStringLiteral("mnuChannelTable")), &QAction::triggered, this,
            &frmMain::mnuChannelTable_Click);
    connect(mnuReadScanner_, &QAction::triggered, this, &frmMain::mnuReadScanner_Click);
    connect(mnuWriteScanner_, &QAction::triggered, this, &frmMain::mnuWriteScanner_Click);
    connect(mnuFlashFirmware_, &QAction::triggered, this, &frmMain::mnuFlashFirmware_Click);
    connect(mnuContents_, &QAction::triggered, this, &frmMain::mnuContents_Click);
    connect(mnuOntheWeb_, &QAction::triggered, this, &frmMain::mnuOntheWeb_Click);
    connect(mnuAbout_, &QAction::triggered, this, &frmMain::mnuAbout_Click);

    connect(transfer_->readButton(), &QPushButton::clicked, this, &frmMain::cmdRead_Click);
    connect(transfer_->writeButton(), &QPushButton::clicked, this, &frmMain::cmdWrite_Click);
    connect(channelList_->addChannelButton(), &QPushButton::clicked, this, &frmMain::cmdAddChannel_Click);
    connect(channelList_->deleteChannelButton(), &QPushButton::clicked, this, &frmMain::cmdDeleteChannel_Click);
    // Only a pick by the user assigns a tone, not the program filling the box.
    connect(channelList_->toneSelection(), &QComboBox::activated, this, &frmMain::cmbCTCSS_Click);
    connect(settings_->batterySave(), &ToggleLabel::clicked, this, &frmMain::lblBatterySave_Click);
    connect(settings_->backlight(), &ToggleLabel::clicked, this, &frmMain::lblBacklight_Click);
    // Lets eventFilter see each key pressed in the scan hold time field.
    settings_->scanHoldTime()->installEventFilter(this);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == settings_->scanHoldTime()) {
        // A key that produces no text, such as an arrow key, is skipped; otherwise only its first
        // character is examined.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) mebScanHoldTime_KeyPress(text.at(0));
        // Returning false lets the field still receive every key.
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::Form_Load() {
    centreOnScreen(*this);

    // The process's current directory, which main also passed to the port, with native separators.
    workingDirectory_ = QDir::toNativeSeparators(QDir::currentPath()).toStdString();

    if (!selections_->start(workingDirectory_)) return false;

    // The model and band commands below, and those of the load, each save the
    // same settings; each write waits for the disk, so one at the end stands
    // for them all.
    selections_->holdSettings(true);
    // An unknown radio type gives null, and model index 0 is selected in that case.
    const RadioModel* model = radioModelFor(document_.radioType());
    selections_->selectModel(model ? model->modelIndex : 0);
    selections_->selectBand(document_.bandIndex());
    channelList_->fillTones();

    unsaved_->noteUnsavedBackup();
    const bool loaded = files_->loadDefaultFile(true);
    // The held settings are released and saved once, even when the load failed, before returning
    // false.
    selections_->holdSettings(false);
    saveSettings();
    if (!loaded) return false;
    // Start-up is where the history begins.
    history_->forget();
    // Any settings problem is reported only after a successful load and after the history has been
    // cleared.
    reportSettingsFailure();
    // Focus starts in the scan hold time field, whose keys eventFilter watches.
    settings_->scanHoldTime()->setFocus();
    return true;
}

// These forward to dialogs_, which also serves as the window's Teller.
void frmMain::processEvents() { dialogs_.processEvents(); }
Teller& frmMain::teller() { return dialogs_; }
MessageAnswer frmMain::message(const std::string& title, const std::vector<std::string>& lines,
                               MessageIcon icon, MessageButtons buttons) {
    return dialogs_.message(title, lines, icon, buttons);
}
void frmMain::beep() { dialogs_.beep(); }

}  // namespace qzt
