#pragma once
// The work of Read Scanner, Write Scanner, Verify Scanner and Flash Firmware:
// the core's sequences over the window's link, with the editor, the undo
// history and the boxes around them, run one radio command at a time. Also
// what the radio on the selected port was last seen to be, which a write is
// checked against, and ending the program at a point where no command runs.
#include <QObject>
#include <filesystem>
#include <functional>
#include <string>

class QString;
class QWidget;

namespace qzt {

class Clock;
class Dialogs;
class UndoSteps;
class EditorDocument;
class PortError;
class RadioCommandGate;
class ScannerLink;
class StatusReport;
class TransferView;
struct LineBuffer;
struct ScannerImage;

class RadioCommands : public QObject {
    Q_OBJECT
public:
    // What the commands take from the rest of the window.
    struct Needs {
        // Runs command as one undo step named stepName, the edits it replaces
        // kept first; false when it replaced nothing.
        std::function<bool(const QString& stepName, const std::function<void()>& command)> replaceEditor;
        // "Invalid File...Please Reload File." unless the image is valid; whether it refused.
        std::function<bool()> refuseInvalidImage;
        // The editor encoded into image ready to send, or the box that says
        // why not, ending with notDone; whether it is ready.
        std::function<bool(ScannerImage& image, bool checkCells, const std::string& notDone)> prepareToSend;
        // The backup of a complete read: its file, empty when none was kept.
        std::function<std::filesystem::path(const ScannerImage& read)> backUpRead;
        // Keeps the editor's unsaved edits as a backup before a flash leaves them unusable.
        std::function<void()> keepUnsavedEdits;
        // The backup of what a write is about to send: its file, empty when none was written.
        std::function<std::filesystem::path(const ScannerImage& sent)> backUpBeforeWrite;
        // The folder the program works in: the flash file's, and where device locks are looked for.
        std::filesystem::path workingFolder;
        // Ends the program now.
        std::function<void()> endNow;
    };

    // status: what a write runs and what was done go to the status line.
    // window: the main window, whose queued field checks run before a command.
    RadioCommands(EditorDocument& document, UndoSteps& undo, Dialogs& dialogs, ScannerLink& link,
                  Clock& clock, TransferView& view, LineBuffer& lines, StatusReport& status, Needs needs,
                  QWidget* window);

    // Runs a command that talks to the radio unless one runs already: one
    // at a time, and input arriving meanwhile is dropped. False when refused.
    bool run(const std::function<void()>& command);
    bool running() const;

    // Ends the program at once when no command runs, else once the running
    // one has ended with its closing message.
    void endSafely();
    bool endRequested() const { return endRequested_; }

    // The commands' work; each runs through run().
    void readScanner();
    void writeScanner();
    // Compares what the radio holds with what a write would send, field by
    // field; the editor and the image stay as they were.
    void verifyScanner();
    void flashFirmware();

    // Another port, maybe another radio: its model is unknown.
    void forgetScannerModel() { scannerModelCode_.clear(); }

private:
    // Whether a complete read replaced the editor; else what failed, for the status line.
    bool readIntoEditor(std::string& failure);
    // Before a write of a configuration for the other model than the radio
    // last read on this port (or for no model): whether the user goes on.
    bool confirmScannerModel();
    // stopped: why a write did not complete; empty for one that did.
    void reportWrite(const std::string& stopped, const std::filesystem::path& sentBackup);
    // What a command did or why it failed, for the status line until the next one.
    void report(const std::string& what);
    // The "Communications Error" box of a command whose port failed.
    void reportPortProblem(const PortError& error);

    EditorDocument& document_;
    UndoSteps& undo_;
    Dialogs& dialogs_;
    ScannerLink& link_;
    Clock& clock_;
    TransferView& view_;
    LineBuffer& lines_;
    StatusReport& status_;
    Needs needs_;
    QWidget* window_ = nullptr;
    RadioCommandGate* gate_ = nullptr;
    // Cell 4 of what the radio on the selected port last sent or took; empty when unknown.
    std::string scannerModelCode_;
    bool endRequested_ = false;
};

}  // namespace qzt
