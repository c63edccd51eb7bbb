// The main window put together from its parts. The client area has no
// layout: the panels place their controls at their 96 dpi places in logical
// pixels, and a resized window moves and scales nothing.
#include "app/main_window/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <cstdio>

#include "app/about_window.h"
#include "app/accessible_controls.h"
#include "app/main_window/caption_button.h"
#include "app/channel_table/channel_table_window.h"
#include "app/entry_field.h"
#include "app/frm_factory_config.h"
#include "app/main_window/calculator_panel.h"
#include "app/main_window/channel_list_panel.h"
#include "app/main_window/edit_commands.h"
#include "app/main_window/editor_encoding.h"
#include "app/main_window/editor_status.h"
#include "app/main_window/file_commands.h"
#include "app/main_window/form_controls.h"
#include "app/main_window/fm_presets_panel.h"
#include "app/main_window/history_commands.h"
#include "app/main_window/plan_commands.h"
#include "app/main_window/radio_backups.h"
#include "app/main_window/radio_commands.h"
#include "app/main_window/selection_commands.h"
#include "app/main_window/settings_panel.h"
#include "app/main_window/transfer_panel.h"
#include "app/main_window/unsaved_edits.h"
#include "app/start_up_style.h"
#include "app/toggle_label.h"
#include "image/radio_models.h"
#include "link/port.h"
#include "link/port_lock.h"
#include "ui/dialogs.h"
#include "ui/indexed_name.h"
#include "ui/window_font.h"
#include "ui/window_placement.h"

static void initResources() { Q_INIT_RESOURCE(resources); }

namespace qzt {

frmMain::frmMain(Dialogs& dialogs, Port& port, Clock& clock, const std::filesystem::path& workingFolder,
                 QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      port_(port),
      clock_(clock),
      workingDirectory_(QDir::toNativeSeparators(QString::fromStdString(workingFolder.string())).toStdString()) {
    initResources();
    // A program refused the port then learns it is the window that holds it.
    declareLockHolderWindow(true);
    installAccessibleControls();  // before the first control asks for its interface
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Varnell V1.5"));
    setWindowIcon(pngIcon({QStringLiteral(":/icons/varnell.png")}));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(windowFont());

    // The controls follow the document before the undo steps record it.
    buildControls();
    document_.addListener(this);
    buildMenus();
    assembleCommands();
    setFocusOrder();
    connectHandlers();
    // The status line lies below the client area: the window grows by it.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

frmMain::~frmMain() {
    delete factory_.data();
    // Whatever follows the document goes while the document is still there:
    // the window's children would outlive it, deleted by the base class.
    historyCommands_.reset();
    plans_.reset();
    files_.reset();
    backups_.reset();
    unsaved_.reset();
    status_.reset();
    encoding_.reset();
    delete channelTableWindow();
    delete centralWidget();
    delete undo_;
    document_.removeListener(this);
}

void frmMain::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->resize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    settings_ = new SettingsPanel(document_, dialogs_, client);
    transfer_ = new TransferPanel(dialogs_, clock_, client);
    link_ = std::make_unique<ScannerLink>(port_, clock_, *transfer_);
    channelList_ = new ChannelListPanel(document_, dialogs_, client);
    fmPresets_ = new FmPresetsPanel(document_, dialogs_, client);
    calculator_ = new CalculatorPanel(document_, client);
}

void frmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);  // the menus belong to the window on every desktop
    // An undo puts the menus' marks back with one settings write.
    undo_ = new UndoSteps(
        document_, [this](const std::function<void()>& putBack) { selections_->holdWhile(putBack); }, this);
    const QHash<QString, QAction*> provided = {
        {QStringLiteral("mnuUndo"), undo_->stack().createUndoAction(this, QStringLiteral("Undo"))},
        {QStringLiteral("mnuRedo"), undo_->stack().createRedoAction(this, QStringLiteral("Redo"))}};
    menus_ = buildMenuBar(bar, provided);
}

void frmMain::assembleCommands() {
    encoding_ = std::make_unique<EditorEncoding>(document_, *undo_, dialogs_,
                                                 [this] { channelList_->clearSelections(); });
    selections_ = new SelectionCommands(
        document_, *undo_, dialogs_, port_, clock_, menus_,
        SelectionCommands::Reactions{[this](const RadioModel& model) {
                                         if (model.hasFmPresets)
                                             FMOptionsON();
                                         else
                                             FMOptionsOFF();
                                         settings_->showModel(model);
                                     },
                                     [this] { radio_->forgetScannerModel(); }},
        workingDirectory_, this);
    edit_ = new EditCommands(document_, *undo_, dialogs_, menus_, this);
    // The main window's Channel Selection follows the table's current row.
    connect(edit_, &EditCommands::currentChannelChanged, this, &frmMain::selectInChannelSelection);
    status_ = std::make_unique<EditorStatus>(document_, *undo_, statusBar());
    assembleFileCommands();
    assembleRadioCommands();
}

void frmMain::assembleFileCommands() {
    auto prepareToSend = [this](ScannerImage& image, bool checkCells, const std::string& notDone) {
        return encoding_->prepareToSend(image, checkCells, notDone);
    };

    UnsavedEdits::Needs kept;
    kept.workingDirectory = workingDirectory_;
    kept.saveAs = [this] { files_->saveAs(); };
    kept.openBackup = [this](const std::filesystem::path& file) { return files_->openBackupFile(file); };
    kept.history = menus_.action(QStringLiteral("mnuHistory"));
    unsaved_ = std::make_unique<UnsavedEdits>(document_, *undo_, dialogs_, *status_, std::move(kept), this,
                                              settings_->scanHoldTime(), fmPresets_->field(kFmPresets - 1));
    auto replace = [this](const QString& stepName, const std::function<void()>& command) {
        return unsaved_->replaceEditor(stepName, command);
    };

    FileCommands::Needs files;
    files.workingDirectory = workingDirectory_;
    files.replaceEditor = replace;
    files.backupOpened = [this](const std::filesystem::path& file) { unsaved_->backupOpened(file); };
    files.prepareToSend = prepareToSend;
    files.reportSettingsFailure = [this] { selections_->reportSettingsFailure(); };
    files.showHistory = [this] { menus_.action(QStringLiteral("mnuHistory"))->trigger(); };
    files_ = std::make_unique<FileCommands>(document_, dialogs_, lineBuffer_, *status_, std::move(files));

    PlanCommands::Needs plans;
    plans.workingDirectory = workingDirectory_;
    plans.runOneAtATime = [this](const std::function<void()>& command) { return runRadioCommand(command); };
    plans.replaceEditor = replace;
    plans_ = std::make_unique<PlanCommands>(document_, dialogs_, *status_, std::move(plans), this);

    HistoryCommands::Needs history;
    history.workingDirectory = workingDirectory_;
    history.openBackup = [this](const std::filesystem::path& file) { return files_->openBackupFile(file); };
    history.exportPlan = [this](const std::filesystem::path& file) { plans_->exportBackupPlan(file); };
    historyCommands_ = std::make_unique<HistoryCommands>(document_, std::move(history), this);

    backups_ = std::make_unique<RadioBackups>(*status_, RadioBackups::Needs{workingDirectory_});
}

void frmMain::assembleRadioCommands() {
    RadioCommands::Needs needs;
    needs.replaceEditor = [this](const QString& stepName, const std::function<void()>& command) {
        return unsaved_->replaceEditor(stepName, command);
    };
    needs.refuseInvalidImage = [this] { return encoding_->refuseInvalidImage(); };
    needs.prepareToSend = [this](ScannerImage& image, bool checkCells, const std::string& notDone) {
        return encoding_->prepareToSend(image, checkCells, notDone);
    };
    needs.backUpRead = [this](const ScannerImage& read) { return backups_->backUpRead(read); };
    needs.keepUnsavedEdits = [this] { unsaved_->keepEditsBeforeFlash(); };
    needs.backUpBeforeWrite = [this](const ScannerImage& sent) { return backups_->backUpBeforeWrite(sent); };
    needs.workingFolder = workingDirectory_;
    needs.endNow = [this] { endNow(); };
    radio_ = new RadioCommands(document_, *undo_, dialogs_, *link_, clock_, *transfer_, lineBuffer_, *status_,
                               std::move(needs), this);
}

void frmMain::setFocusOrder() {
    QWidget* order[] = {settings_->scanHoldTime(),        settings_->squelchSetting(),
                        settings_->defaultChannel(),      settings_->priorityScanChannel(),
                        channelList_->addChannelButton(), channelList_->deleteChannelButton(),
                        channelList_->channelList(),      channelList_->channelSelection(),
                        channelList_->toneSelection(),    transfer_->readButton(),
                        transfer_->writeButton(),         calculator_->channelField(),
                        calculator_->frequencyField(),    fmPresets_->field(0),
                        fmPresets_->field(1),             fmPresets_->field(2),
                        fmPresets_->field(3),             fmPresets_->field(4),
                        fmPresets_->field(5)};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    // The toggles join the tab order after the fields above them.
    setTabOrder(settings_->priorityScanChannel(), settings_->batterySave());
    setTabOrder(settings_->batterySave(), settings_->backlight());
    setTabOrder(settings_->backlight(), channelList_->addChannelButton());
}

void frmMain::connectHandlers() {
    using Handler = void (frmMain::*)();
    const std::pair<const char*, Handler> entries[] = {
        {"mnuFileNew", &frmMain::mnuFileNew_Click},
        {"mnuOpenFile", &frmMain::mnuOpenFile_Click},
        {"mnuSaveAs", &frmMain::mnuSaveAs_Click},
        {"mnuExit", &frmMain::mnuExit_Click},
        {"mnuOpenBackup", &frmMain::mnuOpenBackup_Click},
        {"mnuHistory", &frmMain::mnuHistory_Click},
        {"mnuExportChannelPlan", &frmMain::mnuExportChannelPlan_Click},
        {"mnuImportChannelPlan", &frmMain::mnuImportChannelPlan_Click},
        {"mnuPrintChannelPlan", &frmMain::mnuPrintChannelPlan_Click},
        {"mnuChannelTable", &frmMain::mnuChannelTable_Click},
        {"mnuFindCable", &frmMain::mnuFindCable_Click},
        {"mnuReadScanner", &frmMain::mnuReadScanner_Click},
        {"mnuWriteScanner", &frmMain::mnuWriteScanner_Click},
        {"mnuVerifyScanner", &frmMain::mnuVerifyScanner_Click},
        {"mnuFlashFirmware", &frmMain::mnuFlashFirmware_Click},
        {"mnuContents", &frmMain::mnuContents_Click},
        {"mnuOntheWeb", &frmMain::mnuOntheWeb_Click},
        {"mnuAbout", &frmMain::mnuAbout_Click},
    };
    for (const auto& [name, handler] : entries)
        connect(menus_.action(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    for (int n = 1; n <= kSerialPortCount; ++n)
        connect(menus_.action(indexedName("mnuSerialConfig", n)), &QAction::triggered, this,
                [this, n] { mnuSerialConfig_Click(n); });
    for (int n = 1; n <= kModelCount; ++n)
        connect(menus_.action(indexedName("mnuModelConfig", n)), &QAction::triggered, this,
                [this, n] { mnuModelConfig_Click(n); });
    for (const Band& band : kBands)
        connect(menus_.action(indexedName("mnuFrequencyRange", band.index)), &QAction::triggered, this,
                [this, i = band.index] { mnuFrequencyRange_Click(i); });

    connect(transfer_->readButton(), &QPushButton::clicked, this, &frmMain::cmdRead_Click);
    connect(transfer_->writeButton(), &QPushButton::clicked, this, &frmMain::cmdWrite_Click);
    connect(channelList_->addChannelButton(), &QPushButton::clicked, this, &frmMain::cmdAddChannel_Click);
    connect(channelList_->deleteChannelButton(), &QPushButton::clicked, this, &frmMain::cmdDeleteChannel_Click);
    // Only a pick by the user assigns a tone, not the program filling the box.
    connect(channelList_->toneSelection(), &QComboBox::activated, this, &frmMain::cmbCTCSS_Click);
    connect(settings_->batterySave(), &ToggleLabel::clicked, this, &frmMain::lblBatterySave_Click);
    connect(settings_->backlight(), &ToggleLabel::clicked, this, &frmMain::lblBacklight_Click);
    // The fields' focus events go to the handlers below.
    for (EntryField* field : {settings_->scanHoldTime(), settings_->defaultChannel(), settings_->priorityScanChannel(),
                              calculator_->channelField(), calculator_->frequencyField()})
        field->installEventFilter(this);
    for (int i = 0; i < kFmPresets; ++i) fmPresets_->field(i)->installEventFilter(this);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == settings_->scanHoldTime()) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) mebScanHoldTime_KeyPress(text.at(0));
        return false;
    }
    if (event->type() == QEvent::FocusIn && isUserFocusMove(static_cast<QFocusEvent*>(event)->reason())) {
        if (watched == calculator_->channelField()) mebChannelNumber_GotFocus();
        if (watched == calculator_->frequencyField()) mebFrequency_GotFocus();
    }
    if (event->type() == QEvent::FocusOut && isUserFocusMove(static_cast<QFocusEvent*>(event)->reason())) {
        // The check runs once the focus has arrived where the user sent it,
        // so its message box does not interrupt the focus change; queued on
        // this window, whose radio commands run what is queued there first.
        if (watched == settings_->defaultChannel())
            QMetaObject::invokeMethod(this, [this] { mebDefaultChannel_LostFocus(); }, Qt::QueuedConnection);
        if (watched == settings_->priorityScanChannel())
            QMetaObject::invokeMethod(this, [this] { mebPriorityScanChannel_LostFocus(); }, Qt::QueuedConnection);
        for (int i = 0; i < kFmPresets; ++i)
            if (watched == fmPresets_->field(i))
                QMetaObject::invokeMethod(this, [this, i] { mebFMChannels_LostFocus(i); }, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::Form_Load() {
    centreOnScreen(*this);

    if (!selections_->start()) return false;

    // The model and band commands below, and those of the load, each save the
    // same settings; each write waits for the disk, so one at the end stands
    // for them all.
    selections_->holdSettings(true);
    const RadioModel* model = radioModelFor(document_.radioType());
    selections_->selectModel(model ? model->modelIndex : 0);
    selections_->selectBand(document_.bandIndex());
    channelList_->fillTones();

    unsaved_->noteUnsavedBackup();
    const bool loaded = files_->loadDefaultFile(true);
    selections_->holdSettings(false);
    selections_->saveSettings();
    if (!loaded) return false;
    // Start-up is where the history begins.
    undo_->forget();
    selections_->reportSettingsFailure();
    settings_->scanHoldTime()->setFocus();
    return true;
}

void frmMain::configurationChanged(const ConfigurationChange& change) {
    if (change.kind != ConfigurationChange::Kind::Model && change.kind != ConfigurationChange::Kind::Band) return;
    selections_->showSelections(change.kind);
}

// A transfer lets events run after every packet with this window disabled;
// the factory window shares its port and the Channel Table its document, so
// they follow.
void frmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && factory_) factory_->setEnabled(isEnabled());
    if (event->type() == QEvent::EnabledChange && channelTableWindow()) channelTableWindow()->setEnabled(isEnabled());
    QMainWindow::changeEvent(event);
}

void frmMain::closeEvent(QCloseEvent* event) {
    // The one question at exit: only when changes would otherwise be lost.
    if (!unsaved_->mayCloseKeepingChanges()) {
        event->ignore();
        return;
    }
    if (ChannelTableWindow* table = channelTableWindow()) table->close();  // it closes with this window
    QMainWindow::closeEvent(event);
}

void frmMain::endNow() {
    // No one may be there to answer a question: say what was lost where it is seen.
    for (const std::string& problem : unsaved_->keepUnsavedChanges())
        std::fprintf(stderr, "varnell: unsaved changes could not be kept. %s\n", problem.c_str());
    port_.close();
    // Leaves every event loop, a box's too, so nothing waits for an answer.
    QCoreApplication::exit(0);
}

void frmMain::showFactoryWindow() {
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

}  // namespace qzt
