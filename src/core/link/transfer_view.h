#pragma once
// What a radio operation shows the user. The main window implements it with
// its widgets (lblProgressBar, ProgressBar1, the window's enabled state, the
// pointer, message boxes); tests record the calls in order.
#include <string>
#include <vector>

namespace qzt {

enum class MessageIcon { Error, Warning, Information };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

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
    // Modal box; lines are shown one per line (the system separates them by CR).
    virtual MessageAnswer message(const std::string& title, const std::vector<std::string>& lines,
                                  MessageIcon icon, MessageButtons buttons) = 0;
    virtual void beep() = 0;
};

}  // namespace qzt
