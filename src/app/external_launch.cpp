/*
 * Works out how Help and the web addresses are opened, and then opens them. helpLaunch and
 * webLaunch return a Launch value: either a fixed Windows program with an argument list, when that
 * program's file exists, or a URL for the desktop's default handler. startLaunch carries it out
 * without waiting.
 */
#include "app/external_launch.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace qzt {
namespace {

// The fixed program paths of the Windows desktop the tool was made for.
constexpr const char* kWindowsHelpViewer = "\\windows\\hh.EXE";
constexpr const char* kWindowsBrowser = "c:\\Program Files\\Internet Explorer\\iexplore.exe";

// Off Windows this is always false, so only URLs are used there.
bool windowsProgramExists(const char* path) {
#ifdef Q_OS_WIN
    return QFileInfo::exists(QString::fromLatin1(path));
#else
    (void)path;
    return false;
#endif
}

}  // namespace

Launch helpLaunch(const QString& workingDirectory) {
    const QDir directory(workingDirectory);
    const QString chm = directory.filePath(QString::fromLatin1(kHelpFileName));
    Launch launch;
    // The manual is checked only when there is no .chm. When neither file exists, the Launch stays
    // empty and startLaunch does nothing.
    if (QFileInfo::exists(chm)) {
        if (windowsProgramExists(kWindowsHelpViewer)) {
            launch.program = QString::fromLatin1(kWindowsHelpViewer);
            launch.arguments = {QDir::toNativeSeparators(chm)};
        } else {
            launch.url = QUrl::fromLocalFile(chm);
        }
        return launch;
    }
    const QString manual = directory.filePath(QString::fromLatin1(kHelpManual));
    if (QFileInfo::exists(manual)) launch.url = QUrl::fromLocalFile(manual);
    return launch;
}

Launch webLaunch(const QString& address) {
    Launch launch;
    if (windowsProgramExists(kWindowsBrowser)) {
        launch.program = QString::fromLatin1(kWindowsBrowser);
        launch.arguments = {address};
    } else {
        launch.url = QUrl(QStringLiteral("http://") + address);
    }
    return launch;
}

void startLaunch(const Launch& launch) {
    // A program, when set, takes precedence over a URL.
    if (!launch.program.isEmpty())
        QProcess::startDetached(launch.program, launch.arguments);
    else if (!launch.url.isEmpty())
        QDesktopServices::openUrl(launch.url);
}

}  // namespace qzt
