#pragma once
// Starting the help viewer and the web browser. Programs start with an
// argument list, never through a shell; where the fixed Windows programs do
// not exist the desktop's default handler opens the file or address.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace qzt {

// The maker's web site and download page (host names without scheme).
inline constexpr const char* kMakerAddress = "www.varnell-radio.example";
inline constexpr const char* kDownloadAddress = "www.varnell-radio.example/download.htm";

inline constexpr const char* kHelpFileName = "QZT Scanner.chm";
inline constexpr const char* kHelpManual = "help/index.html";

// Either a program with its arguments or a URL for the default handler;
// both empty when there is nothing to open.
struct Launch {
    QString program;
    QStringList arguments;
    QUrl url;
    bool isEmpty() const { return program.isEmpty() && url.isEmpty(); }
};

// Help > Contents: the Windows help viewer with "QZT Scanner.chm" where both
// exist, else the .chm or the HTML manual of the working directory.
Launch helpLaunch(const QString& workingDirectory);
// The browser with a host address.
Launch webLaunch(const QString& address);

// Starts it without waiting; a launch that fails is ignored.
void startLaunch(const Launch& launch);

}  // namespace qzt
