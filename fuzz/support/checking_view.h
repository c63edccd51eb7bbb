#pragma once
// A transfer view that shows nothing and holds the link to the rules of the
// display: the bar stays inside its range, and when an operation is over the
// window is enabled, the pointer normal and the progress display hidden.
#include <string>
#include <vector>

#include "app/transfer_messages.h"
#include "link/transfer_view.h"
#include "support/fuzz_check.h"

namespace qzt::fuzz {

class CheckingView : public TransferView, public Teller {
public:
    void setWaitPointer(bool wait) override { waitPointer_ = wait; }
    void setCaption(const std::string&) override {}
    void setCaptionRed(bool) override {}
    void setCaptionVisible(bool visible) override { captionVisible_ = visible; }
    void setBarRange(int minimum, int maximum) override {
        FUZZ_CHECK(minimum <= maximum);
        minimum_ = minimum;
        maximum_ = maximum;
    }
    void setBarValue(int value) override {
        FUZZ_CHECK(value >= minimum_ && value <= maximum_);
        value_ = value;
    }
    int barValue() const override { return value_; }
    int barMaximum() const override { return maximum_; }
    void setBarVisible(bool visible) override { barVisible_ = visible; }
    void setWindowEnabled(bool enabled) override { windowEnabled_ = enabled; }
    void processEvents() override {}
    void completeBar() override { setBarValue(maximum_); }
    void finalCaptionShown(FinalCaption) override {}
    MessageAnswer message(const std::string&, const std::vector<std::string>&, MessageIcon,
                          MessageButtons buttons) override {
        return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
    void beep() override {}

    // What every operation leaves behind, however it ended.
    void checkIdle() const {
        FUZZ_CHECK(windowEnabled_);
        FUZZ_CHECK(!waitPointer_);
        FUZZ_CHECK(!captionVisible_);
        FUZZ_CHECK(!barVisible_);
    }

private:
    bool waitPointer_ = false;
    bool captionVisible_ = false;
    bool barVisible_ = false;
    bool windowEnabled_ = true;
    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
};

}  // namespace qzt::fuzz
