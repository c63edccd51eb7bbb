/*
 * A top-level window for picking an RF band and writing it to the scanner's flash over the main
 * window's link. A Keeper parented to the main window holds a guarded pointer to the single
 * window: showFor makes both on first use and later raises the same window, and loadedFor finds
 * the window without making it. The window copies the main window's enabled state through an event
 * filter, and Update Flash runs programBand with the chosen band inside the main window's
 * runRadioCommand.
 */
#include "factory/frm_factory_config.h"
#include "image/radio_models.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "app/main_window.h"
#include "app/window_font.h"
#include "link/port.h"
#include "ui/window_placement.h"

namespace qzt {
namespace {


// keeperOf finds the Keeper by this object name and casts to it, so only a Keeper may carry the
// name.
const char kKeeperName[] = "frmFactoryConfigKeeper";

// The main window does not know this window. A child object of the main
// window keeps it, so the next keystroke finds it and the main window's end
// deletes it; a child window would instead end the program with the main window.
class Keeper : public QObject {
public:
    explicit Keeper(QObject* main) : QObject(main) { setObjectName(QString::fromLatin1(kKeeperName)); }
    // The window has no parent, so this is what deletes it when the main window goes; a window
    // already closed has nulled the pointer, and nothing is deleted.
    ~Keeper() override { delete window.data(); }
    QPointer<frmFactoryConfig> window;
};

Keeper* keeperOf(frmMain& main) {
    return static_cast<Keeper*>(main.findChild<QObject*>(QString::fromLatin1(kKeeperName),
                                                         Qt::FindDirectChildrenOnly));
}

}  // namespace

frmFactoryConfig::frmFactoryConfig(frmMain& main) : QWidget(nullptr), main_(main) {
    setObjectName(QStringLiteral("frmFactoryConfig"));
    setWindowTitle(QStringLiteral("Factory Configuration"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(main.windowIcon());
    // Closing deletes the window and nulls the Keeper's pointer, so the next showFor builds a
    // fresh window with no band chosen.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(windowFont());
    setFixedSize(kClientWidth, kClientHeight);

    Frame1_ = new QGroupBox(QStringLiteral("Set RF Band"), this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setGeometry(16, 8, 209, 177);
    bands_ = new QButtonGroup(this);
    int row = 0;
    // Buttons are laid out in factory order, but each button's id and its slot in optBand_ are its
    // band index, so selectedBand returns a band index whatever the order.
    for (const Band* band : bandsInFactoryOrder()) {
        const int index = band->index;
        auto* option = new QRadioButton(
            QString::fromUtf8(band->factoryCaption.data(), static_cast<int>(band->factoryCaption.size())), Frame1_);
        option->setObjectName(indexedName("optBand", index));
        option->setGeometry(56, 24 + 24 * row++, 129, 17);
        bands_->addButton(option, index);
        optBand_[static_cast<size_t>(index)] = option;
    }

    // Room for three lines: a port that cannot be opened is named with its device and reason.
    lblProgram_ = new QLabel(QStringLiteral("Status Message"), this);
    lblProgram_->setObjectName(QStringLiteral("lblProgram"));
    lblProgram_->setTextFormat(Qt::PlainText);
    lblProgram_->setAlignment(Qt::AlignCenter);
    lblProgram_->setWordWrap(true);
    lblProgram_->setGeometry(16, 192, 209, 49);

    cmdUpdateFactoryFlash_ = new QPushButton(QStringLiteral("Update Flash"), this);
    cmdUpdateFactoryFlash_->setObjectName(QStringLiteral("cmdUpdateFactoryFlash"));
    cmdUpdateFactoryFlash_->setGeometry(72, 248, 97, 33);
    connect(cmdUpdateFactoryFlash_, &QPushButton::clicked, this, &frmFactoryConfig::cmdUpdateFactoryFlash_Click);

    // A transfer lets events run after every packet with the main window
    // disabled; this window shares its port, so it follows.
    setEnabled(main.isEnabled());
    main.installEventFilter(this);
}

frmFactoryConfig::~frmFactoryConfig() = default;

bool frmFactoryConfig::eventFilter(QObject* watched, QEvent* event) {
    // Only the main window's EnabledChange is acted on, and the base result is returned, so no
    // event is swallowed.
    if (watched == &main_ && event->type() == QEvent::EnabledChange) setEnabled(main_.isEnabled());
    return QWidget::eventFilter(watched, event);
}

void frmFactoryConfig::Form_Load() {
    centreOnScreen(*this);
}

frmFactoryConfig* frmFactoryConfig::loadedFor(frmMain& main) {
    Keeper* keeper = keeperOf(main);
    return keeper ? keeper->window.data() : nullptr;
}

frmFactoryConfig& frmFactoryConfig::showFor(frmMain& main) {
    Keeper* keeper = keeperOf(main);
    if (!keeper) keeper = new Keeper(&main);
    // A closed window has nulled the pointer, so a new one is built and centred once; an existing
    // one is only shown, raised and activated.
    if (!keeper->window) {
        keeper->window = new frmFactoryConfig(main);
        keeper->window->Form_Load();
    }
    frmFactoryConfig& window = *keeper->window;
    window.show();
    window.raise();
    window.activateWindow();
    return window;
}

// Gives nullopt when no button is checked, which is how the window starts, since the constructor
// checks none.
std::optional<int> frmFactoryConfig::selectedBand() const {
    for (int index = 0; index < kBandCount; ++index)
        if (optBand_[static_cast<size_t>(index)]->isChecked()) return index;
    return std::nullopt;
}

void frmFactoryConfig::cmdUpdateFactoryFlash_Click() {
    // The lambda captures this and hands the window itself to programBand, together with the main
    // window's link and clock.
    main_.runRadioCommand([this] { programBand(selectedBand(), main_.link(), main_.clock(), *this); });
}

void frmFactoryConfig::setStatus(const std::string& text) { lblProgram_->setText(QString::fromStdString(text)); }

void frmFactoryConfig::setWaitPointer(bool wait) {
    if (wait)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void frmFactoryConfig::processEvents() { main_.processEvents(); }

void frmFactoryConfig::beep() { main_.beep(); }

}  // namespace qzt
