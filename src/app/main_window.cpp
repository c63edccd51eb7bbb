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
#include <QProgressBar>
#include <QStatusBar>

#include "app/about_window.h"
#include "app/channel_table_window.h"
#include "app/accessible_controls.h"
#include "app/caption_button.h"
#include "app/entry_field.h"
#include "app/radio_command_gate.h"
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
#include "files/settings_file.h"
#include "image/radio_models.h"
#include "image/tone_table.h"
#include "link/clock.h"
#include "link/port.h"
#include "link/port_lock.h"
#include "ui/dialogs.h"
#include "ui/window_font.h"
#include "ui/window_placement.h"

static void initResources() { Q_INIT_RESOURCE(resources); }

namespace qzt {
frmMain::frmMain(Dialogs& dialogs, Port& port, Clock& clock, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), port_(port), clock_(clock), link_(port, clock, *this),
      gate_(new RadioCommandGate(dialogs, this)) {
    initResources();
    // A program refused the port then learns it is the window that holds it.
    declareLockHolderWindow(true);
    installAccessibleControls();  // before the first control asks for its interface
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Varnell V1.5"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/varnell.png")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(windowFont());

    // The controls follow the document before the undo history records it.
    buildControls();
    document_.addListener(this);
    buildMenus();
    encoding_ = std::make_unique<EditorEncoding>(document_, *history_, dialogs_,
                                                 [this] { channelList_->clearSelections(); });
    selections_ = new SelectionCommands(
        document_, *history_, dialogs_, port_, clock_, menus_,
        SelectionCommands::Reactions{[this](const RadioModel& model) {
                                         if (model.hasFmPresets)
                                             FMOptionsON();
                                         else
                                             FMOptionsOFF();
                                         settings_->showModel(model);
                                     },
                                     [this] { scannerModelCode_.clear(); }},
        this);
    edit_ = new EditCommands(document_, *history_, dialogs_, menus_, this);
    // The main window's Channel Selection follows the table's current row.
    connect(edit_, &EditCommands::currentChannelChanged, this, &frmMain::selectInChannelSelection);
    setFocusOrder();
    connectHandlers();
    describeForAssistiveTechnology();
    buildFileParts();
    // The status line lies below the client area: the window grows by it.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

frmMain::~frmMain() {
    delete factory_.data();
    document_.removeListener(this);
}

frmAbout* frmMain::aboutWindow() const { return about_.data(); }

bool frmMain::runRadioCommand(const std::function<void()>& command) {
    if (gate_->busy()) return false;
    // The check of the field the click took the focus from comes first, as
    // it would have before the click; inside the command it would cut in.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    const bool ran = gate_->run(command);
    if (endRequested_) endNow();
    return ran;
}

bool frmMain::radioCommandRunning() const { return gate_->busy(); }

void frmMain::endSafely() {
    endRequested_ = true;
    if (!gate_->busy()) endNow();
}

void frmMain::endNow() {
    // No one may be there to answer a question: say what was lost where it is seen.
    for (const std::string& problem : unsaved_->keepUnsavedChanges())
        std::fprintf(stderr, "varnell: unsaved changes could not be kept. %s\n", problem.c_str());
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
    for (int n = 1; n <= kSerialPortCount; ++n) {
        connect(menus_.action(indexedName("mnuSerialConfig", n)), &QAction::triggered, this,
                [this, n] { mnuSerialConfig_Click(n); });
    }
    connect(menus_.action(QStringLiteral("mnuFindCable")), &QAction::triggered, this, [this] { mnuFindCable_Click(); });
    for (int n = 1; n <= kModelCount; ++n) {
        connect(menus_.action(indexedName("mnuModelConfig", n)), &QAction::triggered, this,
                [this, n] { mnuModelConfig_Click(n); });
    }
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

    connect(cmdRead_, &QPushButton::clicked, this, &frmMain::cmdRead_Click);
    connect(cmdWrite_, &QPushButton::clicked, this, &frmMain::cmdWrite_Click);
    connect(channelList_->addChannelButton(), &QPushButton::clicked, this, &frmMain::cmdAddChannel_Click);
    connect(channelList_->deleteChannelButton(), &QPushButton::clicked, this, &frmMain::cmdDeleteChannel_Click);
    // Only a pick by the user assigns a tone, not the program filling the box.
    connect(channelList_->toneSelection(), &QComboBox::activated, this, &frmMain::cmbCTCSS_Click);
    connect(settings_->batterySave(), &ToggleLabel::clicked, this, &frmMain::lblBatterySave_Click);
    connect(settings_->backlight(), &ToggleLabel::clicked, this, &frmMain::lblBacklight_Click);
    settings_->scanHoldTime()->installEventFilter(this);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == settings_->scanHoldTime()) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) mebScanHoldTime_KeyPress(text.at(0));
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::Form_Load() {
    centreOnScreen(*this);

    workingDirectory_ = QDir::toNativeSeparators(QDir::currentPath()).toStdString();

    if (!selections_->start(workingDirectory_)) return false;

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
    saveSettings();
    if (!loaded) return false;
    // Start-up is where the history begins.
    history_->forget();
    reportSettingsFailure();
    settings_->scanHoldTime()->setFocus();
    return true;
}

// The transfer display.

static QColor captionColour(bool red, const QColor& background) {
    // Black and red on a light window, not the palette's text colour: the
    // window is disabled while the caption shows, and its disabled text is
    // grey. On a dark window both would be unreadable: their light forms.
    if (background.lightness() >= 128) return red ? QColor(Qt::red) : QColor(Qt::black);
    return red ? QColor(0xff, 0x80, 0x80) : QColor(Qt::white);
}

void frmMain::setWaitPointer(bool wait) { dialogs_.setWaitPointer(wait); }
void frmMain::setCaption(const std::string& text) {
    lblProgressBar_->announce(QString::fromStdString(text));
}
void frmMain::setCaptionRed(bool red) {
    captionRed_ = red;
    QPalette colours = lblProgressBar_->palette();
    colours.setColor(QPalette::WindowText, captionColour(red, palette().color(QPalette::Window)));
    lblProgressBar_->setPalette(colours);
}
void frmMain::setCaptionVisible(bool visible) { lblProgressBar_->setVisible(visible); }
void frmMain::setBarRange(int minimum, int maximum) { ProgressBar1_->setRange(minimum, maximum); }
void frmMain::setBarValue(int value) { ProgressBar1_->setValue(value); }
int frmMain::barValue() const { return ProgressBar1_->value(); }
int frmMain::barMaximum() const { return ProgressBar1_->maximum(); }
void frmMain::setBarVisible(bool visible) { ProgressBar1_->setVisible(visible); }
void frmMain::setWindowEnabled(bool enabled) { setEnabled(enabled); }
void frmMain::processEvents() { dialogs_.processEvents(); }
Teller& frmMain::teller() { return dialogs_; }
void frmMain::completeBar() { fillBarStepByStep(*this, clock_); }
void frmMain::finalCaptionShown(FinalCaption caption) { holdFinalCaption(caption, clock_, dialogs_); }
MessageAnswer frmMain::message(const std::string& title, const std::vector<std::string>& lines,
                               MessageIcon icon, MessageButtons buttons) {
    return dialogs_.message(title, lines, icon, buttons);
}
void frmMain::beep() { dialogs_.beep(); }

}  // namespace qzt
