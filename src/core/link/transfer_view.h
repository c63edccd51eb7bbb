#pragma once
// The progress of a radio operation. The main window's transfer panel
// implements it with its widgets (lblProgressBar, ProgressBar1, the window's
// enabled state, the pointer); tests record the calls in order. What the user is told about how
// an operation ended is the front end's, from the result the core returns.
#include <string>

namespace qzt {

// The caption a transfer closes with, shown just before the display hides.
enum class FinalCaption {
    ReadError,       // "Read Error!"
    ReadComplete,    // "Read Complete"
    WriteComplete,   // "Write Complete"
    WriteAborted,    // "Write Aborted"
    FlashSucceeded,  // "Flash Update was Successful!"
    FlashFailed,     // "Flash Update Failed!"
};

class TransferView {
public:
    virtual ~TransferView() = default;
    virtual void setWaitPointer(bool wait) = 0;
    virtual void setCaption(const std::string& text) = 0;
    virtual void setCaptionRed(bool red) = 0;
    virtual void setCaptionVisible(bool visible) = 0;
    virtual void setBarRange(int minimum, int maximum) = 0;
    virtual void setBarValue(int value) = 0;
    virtual int barValue() const = 0;
    virtual int barMaximum() const = 0;
    virtual void setBarVisible(bool visible) = 0;
    virtual void setWindowEnabled(bool enabled) = 0;
    virtual void processEvents() = 0;
    // A read or write is complete: the bar goes on to its maximum, at the
    // pace the front end likes to show it.
    virtual void completeBar() = 0;
    // The closing caption is on screen; the display hides when this returns,
    // so a front end that wants it read holds it here.
    virtual void finalCaptionShown(FinalCaption caption) = 0;
};

}  // namespace qzt
