// Varnell: programming tool for the QZT-9140 and QZT-9160 scanner radios.
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "app/ending_signals.h"
#include "app/main_window/main_window.h"
#include "app/start_up_style.h"
#include "serial/qt_serial_port.h"
#include "link/system_clock.h"
#include "ui/qt_dialogs.h"
#include "ui/start_up_font.h"

namespace {

void printUsage() {
    std::printf("usage: varnell [--help | --version]\n\n"
                "Varnell, the programming tool for QZT-9140 and QZT-9160 scanner radios, in its window.\n"
                "It works in the folder it is started from; varnell-launch starts it in the working\n"
                "folder (~/.local/share/varnell) and prepares that folder first.\n\n"
                "  -h, --help     show this help and end\n"
                "  -v, --version  show the version and end\n\n"
                "varnell-cli does the radio commands from the command line.\n");
}

}  // namespace

int main(int argc, char* argv[]) {
    // Answered before the window's toolkit starts, so they work without a desktop.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printUsage();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            std::printf("Varnell %s\n", VARNELL_VERSION);
            return 0;
        }
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnell"));
    QApplication::setApplicationVersion(QStringLiteral(VARNELL_VERSION));
    // The toolkit has taken its own options (-platform, -style ...); what is left is none of ours.
    for (const QString& argument : QApplication::arguments().mid(1)) {
        std::fprintf(stderr, "varnell: %s '%s'. Run 'varnell --help' for what it takes.\n",
                     argument.startsWith('-') ? "unknown option" : "unexpected argument",
                     argument.toLocal8Bit().constData());
        return 2;
    }
    QApplication::setStyle(new qzt::StartUpStyle);

    // The one working folder: the window's files and the port's device names.
    std::error_code folderProblem;
    const std::filesystem::path workingFolder = std::filesystem::current_path(folderProblem);
    if (folderProblem) {
        std::fprintf(stderr, "varnell: cannot tell which folder it was started in (%s). Start it from an existing folder.\n",
                     folderProblem.message().c_str());
        return 1;
    }
    qzt::QtDialogs dialogs;
    qzt::QtSerialPort port(workingFolder);
    qzt::SystemClock clock;
    std::optional<qzt::StartUpFont> startUpFont(std::in_place);
    qzt::frmMain window(dialogs, port, clock, workingFolder);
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
    startUpFont.reset();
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
