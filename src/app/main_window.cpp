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
#include "app/accessible_controls.h"
#include "app/start_up_style.h"
#include "app/caption_button.h"
#include "app/entry_field.h"
#include "app/radio_command_gate.h"
#include "app/toggle_label.h"
#include "app/frm_factory_config.h"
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
namespace {

// The settings' ranges, read off the tables: "(1 to 6)", "(0 to 5)".
std::string oneTo(int count) { return "(1 to " + std::to_string(count) + ")"; }
std::string bandRange() { return "(0 to " + std::to_string(kBandCount - 1) + ")"; }

// A settings file that stops start-up stays as it is, so the way out must be
// one the user can take: mend the file, or let the launcher put the shipped
// one back.
std::string settingsRemedy(const std::filesystem::path& file) {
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
    if (radioModelFor(settings.radioType))
        return std::string(kSettingsFileName) + " holds band " + band + ", which is not a frequency band " +
               bandRange() + ".";
    return std::string(kSettingsFileName) + " holds radio type " + std::to_string(settings.radioType) +
           " and band " + band + ", which select no model and no frequency band (radio types 1 to " +
           std::to_string(kRadioTypeCount) + ", bands 0 to " + std::to_string(kBandCount - 1) + ").";
}

}  // namespace

frmMain::frmMain(Dialogs& dialogs, Port& port, Clock& clock, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), port_(port), clock_(clock), link_(port, clock, *this),
      gate_(new RadioCommandGate(dialogs, this)) {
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

    buildControls();
    // The controls follow the document before the undo history records it.
    connectEditorToConfiguration();
    buildMenus();
    setFocusOrder();
    connectHandlers();
    connectEditMenu();
    describeForAssistiveTechnology();
    buildStatusLine();
    // The status line lies below the client area: the window grows by it.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

frmMain::~frmMain() { delete factory_.data(); }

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
    for (const std::string& problem : keepUnsavedChanges())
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
        connect(mnuSerialConfig_[static_cast<size_t>(n)], &QAction::triggered, this,
                [this, n] { mnuSerialConfig_Click(n); });
    }
    connect(mnuFindCable_, &QAction::triggered, this, [this] { mnuFindCable_Click(); });
    for (int n = 1; n <= kModelCount; ++n) {
        connect(mnuModelConfig_[static_cast<size_t>(n)], &QAction::triggered, this,
                [this, n] { mnuModelConfig_Click(n); });
    }
    for (int i = 0; i < kBandCount; ++i) {
        connect(mnuFrequencyRange_[static_cast<size_t>(i)], &QAction::triggered, this,
                [this, i] { mnuFrequencyRange_Click(i); });
    }
    // Devices come and go (a USB adapter plugged in), so look when the menu opens.
    connect(mnuSerialPort_, &QMenu::aboutToShow, this, &frmMain::describePortDevices);
    connect(mnuReadScanner_, &QAction::triggered, this, &frmMain::mnuReadScanner_Click);
    connect(mnuWriteScanner_, &QAction::triggered, this, &frmMain::mnuWriteScanner_Click);
    connect(mnuFlashFirmware_, &QAction::triggered, this, &frmMain::mnuFlashFirmware_Click);
    connect(mnuContents_, &QAction::triggered, this, &frmMain::mnuContents_Click);
    connect(mnuOntheWeb_, &QAction::triggered, this, &frmMain::mnuOntheWeb_Click);
    connect(mnuAbout_, &QAction::triggered, this, &frmMain::mnuAbout_Click);

    connect(cmdRead_, &QPushButton::clicked, this, &frmMain::cmdRead_Click);
    connect(cmdWrite_, &QPushButton::clicked, this, &frmMain::cmdWrite_Click);
    connect(cmdAddChannel_, &QPushButton::clicked, this, &frmMain::cmdAddChannel_Click);
    connect(cmdDeleteChannel_, &QPushButton::clicked, this, &frmMain::cmdDeleteChannel_Click);
    // Only a pick by the user assigns a tone, not the program filling the box.
    connect(cmbCTCSS_, &QComboBox::activated, this, &frmMain::cmbCTCSS_Click);
    connect(lblBatterySave_, &ToggleLabel::clicked, this, &frmMain::lblBatterySave_Click);
    connect(lblBacklight_, &ToggleLabel::clicked, this, &frmMain::lblBacklight_Click);
    // Typing into the channel list's field leaves no item selected, so Delete
    // Channel never removes an item the user no longer sees. The box itself
    // would choose the item matching the typed text when the field loses the
    // focus (a click on Delete Channel) or takes Return: only a pick from the
    // list chooses an item here.
    connect(cmbChannelList_->lineEdit(), &QLineEdit::textEdited, this,
            [this] { dropChannelListSelection(); });
    disconnect(cmbChannelList_->lineEdit(), &QLineEdit::editingFinished, cmbChannelList_, nullptr);
    disconnect(cmbChannelList_->lineEdit(), &QLineEdit::returnPressed, cmbChannelList_, nullptr);

    for (QComboBox* box : {cmbChannelList_, cmbChannel_, cmbCTCSS_}) box->installEventFilter(this);
    mebScanHoldTime_->installEventFilter(this);
    mebDefaultChannel_->installEventFilter(this);
    mebPriorityScanChannel_->installEventFilter(this);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // Only the box the user is working in follows the wheel.
    if (event->type() == QEvent::Wheel && qobject_cast<QComboBox*>(watched) &&
        !static_cast<QWidget*>(watched)->hasFocus()) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == mebScanHoldTime_) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) mebScanHoldTime_KeyPress(text.at(0));
        return false;
    }
    if (event->type() == QEvent::FocusOut &&
        isUserFocusMove(static_cast<QFocusEvent*>(event)->reason())) {
        // The check runs once the focus has arrived where the user sent it,
        // so its message box does not interrupt the focus change.
        auto later = [this](auto check) { QMetaObject::invokeMethod(this, check, Qt::QueuedConnection); };
        if (watched == mebDefaultChannel_) later([this] { mebDefaultChannel_LostFocus(); });
        if (watched == mebPriorityScanChannel_) later([this] { mebPriorityScanChannel_LostFocus(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::Form_Load() {
    centreOnScreen(*this);

    workingDirectory_ = QDir::toNativeSeparators(QDir::currentPath()).toStdString();

    const std::filesystem::path settingsFile = inWorkingDirectory(kSettingsFileName);
    const Result<Settings> read = readSettings(settingsFile);
    if (!read.ok) {
        dialogs_.message("Error Message",
                         {read.error, "Varnell cannot start without it.", settingsRemedy(settingsFile)},
                         MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    // Checked before the model and band commands, which would write the file.
    if (const auto problem = unusableSettings(read.value)) {
        dialogs_.message("Error Message", {*problem, "Varnell cannot start with it.", settingsRemedy(settingsFile)},
                         MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    portNumber_ = read.value.portNumber;
    document_.remember(read.value.radioType, read.value.bandIndex);

    describePortDevices();
    if (portNumber_ >= 1 && portNumber_ <= kSerialPortCount)
        mnuSerialConfig_[static_cast<size_t>(portNumber_)]->setChecked(true);
    port_.setPortNumber(portNumber_);

    // The model and band commands below, and those of the load, each save the
    // same settings; each write waits for the disk, so one at the end stands
    // for them all.
    holdSettings_ = true;
    const RadioModel* model = radioModelFor(document_.radioType());
    selectModel(model ? model->modelIndex : 0);
    selectBand(document_.bandIndex());

    QStringList tones;
    for (const auto& tone : toneTable()) tones << QString::fromStdString(tone);
    {
        const QSignalBlocker quiet(cmbCTCSS_);
        cmbCTCSS_->clear();
        cmbCTCSS_->addItems(tones);
        cmbCTCSS_->setCurrentIndex(-1);
    }

    noteUnsavedBackup();
    const bool loaded = loadDefaultFile(true);
    holdSettings_ = false;
    saveSettings();
    if (!loaded) return false;
    // Start-up is where the history begins.
    history_->forget();
    reportSettingsFailure();
    mebScanHoldTime_->setFocus();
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
