// Varnell: programming tool for the QZT-9140 and QZT-9160 scanner radios.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>
#include <cstdio>

#include "app/ending_signals.h"
#include "app/main_window.h"
#include "serial/qt_serial_port.h"
#include "link/system_clock.h"
#include "ui/qt_dialogs.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnell"));
    QApplication::setApplicationVersion(QStringLiteral("1.5"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    qzt::QtDialogs dialogs;
    qzt::QtSerialPort port(QDir::currentPath().toStdString());
    qzt::SystemClock clock;
    qzt::frmMain window(dialogs, port, clock);
    dialogs.setParentWindow(&window);
    QApplication::setWindowIcon(window.windowIcon());
    // A radio command runs to its end, even when the terminal closes.
    const qzt::EndingSignals ending([&window](int) {
        if (window.radioCommandRunning() && !window.endRequested())
            std::fputs("varnell: ending once the running command has finished.\n", stderr);
        window.endSafely();
    });

    if (!window.Form_Load()) return 1;
    if (window.endRequested()) return 0;
    window.show();
    // Start-up benchmark: say when the event loop first runs idle, and end.
    if (qEnvironmentVariableIsSet("VARNELL_BENCH_EXIT_WHEN_IDLE")) {
        QTimer::singleShot(0, &application, [] {
            std::puts("varnell: idle");
            std::fflush(stdout);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
