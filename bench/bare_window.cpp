// The yardstick of the start-up benchmark: the least a Qt Widgets program
// shows, one line edit and one button in a window, started and ended the way
// varnell is (same style, same "idle" line when VARNELL_BENCH_EXIT_WHEN_IDLE
// is set).
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLineEdit(&window));
    layout->addWidget(new QPushButton(QStringLiteral("OK"), &window));
    window.show();
    if (qEnvironmentVariableIsSet("VARNELL_BENCH_EXIT_WHEN_IDLE")) {
        QTimer::singleShot(0, &application, [] {
            std::puts("varnell: idle");
            std::fflush(stdout);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
