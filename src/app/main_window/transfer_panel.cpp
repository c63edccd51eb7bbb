/*
 * Builds the transfer area's caption, progress bar and Read and Write buttons into the client
 * widget, with the caption and bar hidden. The TransferView calls are forwarded to these widgets
 * and to the Dialogs and Clock it was given. The panel watches the top-level window, so a palette
 * change recolours the caption. captionRed_ keeps the last red or plain choice so that it can be
 * reapplied.
 */
#include "app/main_window/transfer_panel.h"

#include <QEvent>
#include <QProgressBar>

#include "app/accessible_controls.h"
#include "app/main_window/caption_button.h"
#include "app/main_window/form_controls.h"
#include "app/transfer_messages.h"
#include "ui/dialogs.h"

namespace qzt {
namespace {

// For example, a window colour of lightness 200 with red gives Qt::red, while lightness 40 with
// red gives (255, 128, 128).
QColor captionColour(bool red, const QColor& background) {
    // Black and red on a light window, not the palette's text colour: the
    // window is disabled while the caption shows, and its disabled text is
    // grey. On a dark window both would be unreadable: their light forms.
    if (background.lightness() >= 128) return red ? QColor(Qt::red) : QColor(Qt::black);
    return red ? QColor(0xff, 0x80, 0x80) : QColor(Qt::white);
}

}  // namespace

TransferPanel::TransferPanel(Dialogs& dialogs, Clock& clock, QWidget* client)
    : QObject(client), dialogs_(dialogs), clock_(clock), window_(client->window()) {
    caption_ = place(new AnnouncedLabel(QStringLiteral("Read/Write Scanner"), client),
                     QStringLiteral("lblProgressBar"), 264, 24, 201, 17);
    // Plain text keeps a caption that contains markup characters from being read as rich text.
    caption_->setTextFormat(Qt::PlainText);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->hide();
    bar_ = place(new QProgressBar(client), QStringLiteral("ProgressBar1"), 272, 48, 185, 21);
    bar_->setTextVisible(false);
    bar_->hide();
    read_ = button(client, QStringLiteral("cmdRead"), QStringLiteral("Read Scanner"),
                   QStringLiteral("Click to Read Scanner"), 280, 88);
    write_ = button(client, QStringLiteral("cmdWrite"), QStringLiteral("Write Scanner"),
                    QStringLiteral("Click to Write Scanner"), 384, 88);

    bar_->setAccessibleName(QStringLiteral("Read/Write Progress"));
    read_->setAccessibleName(QStringLiteral("Read Scanner"));
    write_->setAccessibleName(QStringLiteral("Write Scanner"));
    // Only PaletteChange on window_ is acted on; every event still passes on to the base filter.
    window_->installEventFilter(this);
}

bool TransferPanel::eventFilter(QObject* watched, QEvent* event) {
    // Reapplying the stored flag recomputes the colour against the window's new background.
    if (watched == window_ && event->type() == QEvent::PaletteChange) setCaptionRed(captionRed_);
    return QObject::eventFilter(watched, event);
}

void TransferPanel::setWaitPointer(bool wait) { dialogs_.setWaitPointer(wait); }

void TransferPanel::setCaption(const std::string& text) { caption_->announce(QString::fromStdString(text)); }

// The flag is stored first so that a later palette change can repeat the same choice.
void TransferPanel::setCaptionRed(bool red) {
    captionRed_ = red;
    QPalette colours = caption_->palette();
    // Only WindowText in the caption's own palette changes, and the colour is judged by the
    // window's background, not the caption's.
    colours.setColor(QPalette::WindowText, captionColour(red, window_->palette().color(QPalette::Window)));
    caption_->setPalette(colours);
}

void TransferPanel::setCaptionVisible(bool visible) { caption_->setVisible(visible); }
void TransferPanel::setBarRange(int minimum, int maximum) { bar_->setRange(minimum, maximum); }
void TransferPanel::setBarValue(int value) { bar_->setValue(value); }
int TransferPanel::barValue() const { return bar_->value(); }
int TransferPanel::barMaximum() const { return bar_->maximum(); }
void TransferPanel::setBarVisible(bool visible) { bar_->setVisible(visible); }
// The factory window and the Channel Table follow the main window.
void TransferPanel::setWindowEnabled(bool enabled) { window_->setEnabled(enabled); }
void TransferPanel::processEvents() { dialogs_.processEvents(); }
void TransferPanel::completeBar() { fillBarStepByStep(*this, clock_); }
void TransferPanel::finalCaptionShown(FinalCaption caption) { holdFinalCaption(caption, clock_, dialogs_); }

}  // namespace qzt
