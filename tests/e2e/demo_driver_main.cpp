// varnell-demo-driver: Varnell's main window with a script in place of the
// person, for the launcher's demo check. varnell-launch --demo starts it, in
// place of varnell, in the demo folder: it reads the simulated radio on COM1,
// adds a channel with a tone and writes the configuration back, all through
// the program's own window, serial port and clock.
//
//   VARNELL_DRIVER_CHANNEL     the channel to add (default 1000)
//   VARNELL_DRIVER_TONE        the tone to give it (default D-023)
//   VARNELL_DRIVER_SCREENSHOT  if set, a picture of the window after the edit
//   VARNELL_DRIVER_VERIFY_SCREENSHOT  if set, Verify Scanner runs after the write
//                              and this is a picture of its result over the window
//   VARNELL_DRIVER_TABLE_SCREENSHOT   if set, after the write the Channel Table
//                              takes a pasted FRS/GMRS plan and this is its picture
//
// Prints the channels read and every message box, which it answers with OK
// instead of waiting for a click. Exit status 0 only when the read and the
// write went through without a box.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QPainter>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <string>

#include "app/channel_table/channel_table_window.h"
#include "app/main_window/main_window.h"
#include "image/configuration_model.h"
#include "serial/qt_serial_port.h"
#include "link/system_clock.h"
#include "ui/qt_dialogs.h"

namespace {

class AnsweringDialogs : public qzt::QtDialogs {
public:
    int shown = 0;
    // When set, the next box is shown for real, pictured with the window under it, and closed.
    QString pictureNextBox;
    QWidget* window = nullptr;

    qzt::MessageAnswer message(const std::string& title, const std::vector<std::string>& lines,
                               qzt::MessageIcon icon, qzt::MessageButtons buttons) override {
        ++shown;
        std::string text;
        for (const std::string& line : lines) text += (text.empty() ? "" : " | ") + line;
        std::printf("message: %s: %s\n", title.c_str(), text.c_str());
        std::fflush(stdout);
        if (!pictureNextBox.isEmpty() && buttons == qzt::MessageButtons::Ok) {
            const QString file = pictureNextBox;
            pictureNextBox.clear();
            QTimer::singleShot(500, [this, file] { pictureAndClose(file); });
            return QtDialogs::message(title, lines, icon, buttons);
        }
        return buttons == qzt::MessageButtons::Ok ? qzt::MessageAnswer::Ok : qzt::MessageAnswer::No;
    }

private:
    // The window with the box over it where the box stands; without a window
    // manager the box has no frame of its own, so it gets a line around it.
    void pictureAndClose(const QString& file) {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) return;
        QPixmap picture = window->grab();
        QPainter painter(&picture);
        const QPoint at = box->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0));
        painter.drawPixmap(at, box->grab());
        painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        painter.drawRect(QRect(at, box->size()).adjusted(0, 0, -1, -1));
        painter.end();
        if (!picture.save(file)) std::printf("driver: cannot save %s\n", file.toLocal8Bit().constData());
        box->close();
    }
};

QString setting(const char* name, const char* fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

QStringList items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
}

void say(const QString& text) {
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// The Channel Table after a paste of FRS/GMRS rows, with the marks set and three rows selected.
void pictureTable(qzt::frmMain& window, const QString& file) {
    window.findChild<QAction*>(QStringLiteral("mnuChannelTable"))->trigger();
    qzt::ChannelTableWindow* table = window.channelTableWindow();
    QApplication::clipboard()->setText(QStringLiteral(
        "Channel\tFrequency\tTone\n\t462.5625\t\n\t462.5875\t67.0\n\t462.6125\t67.0\n\t462.6375\t67.0\n"
        "\t462.6625\t\n\t462.6875\tD-023\n\t462.7125\t\n\t467.5625\t\n\t467.5875\t88.5\n"));
    table->pasteRows();
    qzt::ConfigurationModel& model = window.document();
    model.setText(qzt::Field::PriorityScanChannel, "1807");
    QTableView* view = table->table();
    view->setCurrentIndex(view->model()->index(6, 0));
    view->selectionModel()->select(QItemSelection(view->model()->index(6, 0), view->model()->index(8, 4)),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QApplication::processEvents();
    if (!table->grab().save(file)) say(QStringLiteral("driver: cannot save ") + file);
    say(QStringLiteral("table: %1 rows").arg(view->model()->rowCount()));
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QString channel = setting("VARNELL_DRIVER_CHANNEL", "1000");
    const QString tone = setting("VARNELL_DRIVER_TONE", "D-023");

    AnsweringDialogs dialogs;
    qzt::QtSerialPort port(QDir::currentPath().toStdString());
    qzt::SystemClock clock;
    qzt::frmMain window(dialogs, port, clock);
    dialogs.setParentWindow(&window);
    if (!window.Form_Load()) return 1;
    window.show();
    QApplication::processEvents();

    auto* list = window.findChild<QComboBox*>(QStringLiteral("cmbChannelList"));
    auto* channels = window.findChild<QComboBox*>(QStringLiteral("cmbChannel"));
    auto* tones = window.findChild<QComboBox*>(QStringLiteral("cmbCTCSS"));
    auto* caption = window.findChild<QLabel*>(QStringLiteral("lblProgressBar"));
    if (!list || !channels || !tones || !caption) {
        say(QStringLiteral("driver: the window lacks a control it needs"));
        return 1;
    }

    window.cmdRead_Click();
    say(QStringLiteral("read: %1; channels: %2").arg(caption->text(), items(list).join(' ')));
    if (dialogs.shown > 0 || caption->text() != QStringLiteral("Read Complete")) return 1;

    list->setEditText(channel);
    window.findChild<QPushButton*>(QStringLiteral("cmdAddChannel"))->click();
    list->setCurrentIndex(list->count() - 1);  // looks at the channel just added
    const int channelItem = channels->findText(channel, Qt::MatchStartsWith);
    const int toneItem = tones->findText(tone);
    if (channelItem < 0 || toneItem < 0) {
        say(QStringLiteral("driver: no channel %1 or no tone %2 to pick").arg(channel, tone));
        return 1;
    }
    channels->setCurrentIndex(channelItem);
    tones->setCurrentIndex(toneItem);
    emit tones->activated(toneItem);
    say(QStringLiteral("edited: channels: %1; %2").arg(items(list).join(' '), channels->currentText()));

    const QString screenshot = qEnvironmentVariable("VARNELL_DRIVER_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QApplication::processEvents();
        if (!window.grab().save(screenshot)) say(QStringLiteral("driver: cannot save ") + screenshot);
    }

    window.cmdWrite_Click();
    say(QStringLiteral("write: %1").arg(caption->text()));
    if (dialogs.shown > 0 || caption->text() != QStringLiteral("Write Complete")) return 1;

    const QString verifyPicture = qEnvironmentVariable("VARNELL_DRIVER_VERIFY_SCREENSHOT");
    if (!verifyPicture.isEmpty()) {
        dialogs.window = &window;
        dialogs.pictureNextBox = verifyPicture;
        window.mnuVerifyScanner_Click();
    }
    // Last: its paste changes the configuration the verify compares.
    const QString tablePicture = qEnvironmentVariable("VARNELL_DRIVER_TABLE_SCREENSHOT");
    if (!tablePicture.isEmpty()) pictureTable(window, tablePicture);
    return 0;
}
