#pragma once
// Takes the place of the desktop's handler for web and file addresses while
// it lives, so tests see what would have been opened and nothing starts.
#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <vector>

namespace qzt::testing {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder() {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlRecorder() override {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    std::vector<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

}  // namespace qzt::testing
