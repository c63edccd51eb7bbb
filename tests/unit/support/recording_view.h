/*
 * Implements both TransferView and Teller by appending one line per call to lines. It keeps the
 * caption, bar value, bar maximum and window state so tests can read them back. Messages are
 * stored whole and answered from answers first. completeBar and finalCaptionShown pass this view
 * to shared helpers, so whatever those helpers call on it is logged like any other call.
 */
#pragma once
// A transfer view that writes every call down as one text line, in order,
// and answers message boxes from a script (Ok or Yes by default). Given a
// clock, it fills the bar and holds the closing caption as the window does.
#include <deque>
#include <string>
#include <vector>

#include "app/transfer_messages.h"
#include "link/clock.h"
#include "link/transfer_view.h"

namespace qzt::test {

class RecordingView : public TransferView, public Teller {
public:
    // Without a clock, a shared one whose sleep returns at once is used, so bar filling and
    // caption holds take no time.
    explicit RecordingView(Clock* clock = nullptr) : clock_(clock) {}

    struct Message {
        std::string title;
        std::vector<std::string> lines;
        MessageIcon icon;
        MessageButtons buttons;
    };

    void setWaitPointer(bool wait) override { log(wait ? "pointer wait" : "pointer normal"); }
    void setCaption(const std::string& text) override {
        caption = text;
        log("caption " + text);
    }
    void setCaptionRed(bool red) override { log(red ? "caption red" : "caption black"); }
    void setCaptionVisible(bool visible) override { log(visible ? "caption shown" : "caption hidden"); }
    // The range is kept so barMaximum reports what was last set; before any call it is 0..100.
    void setBarRange(int minimum, int maximum) override {
        barMinimum_ = minimum;
        barMaximum_ = maximum;
        log("bar range " + std::to_string(minimum) + ".." + std::to_string(maximum));
    }
    void setBarValue(int value) override {
        barValue_ = value;
        log("bar " + std::to_string(value));
    }
    int barValue() const override { return barValue_; }
    int barMaximum() const override { return barMaximum_; }
    void setBarVisible(bool visible) override { log(visible ? "bar shown" : "bar hidden"); }
    void setWindowEnabled(bool enabled) override {
        windowEnabled = enabled;
        log(enabled ? "window enabled" : "window disabled");
    }
    void processEvents() override { log("events"); }
    void completeBar() override { fillBarStepByStep(*this, clock()); }
    void finalCaptionShown(FinalCaption caption) override { holdFinalCaption(caption, clock(), *this); }
    // Each message is stored and logged before it is answered. Scripted answers are used in order
    // even if they do not fit the buttons; once they run out, a Yes/No box gets Yes and any other
    // box gets Ok.
    MessageAnswer message(const std::string& title, const std::vector<std::string>& lines, MessageIcon icon,
                          MessageButtons buttons) override {
        messages.push_back({title, lines, icon, buttons});
        // Only the first line of the body is logged; a message with no lines logs "message title:
        // ".
        log("message " + title + ": " + (lines.empty() ? std::string() : lines.front()));
        if (!answers.empty()) {
            const MessageAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
    void beep() override { log("beep"); }

    // The lines that start with prefix, in order.
    std::vector<std::string> linesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }
    bool has(const std::string& line) const {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }
    std::string text() const {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    std::vector<std::string> lines;
    std::vector<Message> messages;
    std::deque<MessageAnswer> answers;
    std::string caption;
    bool windowEnabled = true;

private:
    void log(std::string line) { lines.push_back(std::move(line)); }
    Clock& clock() {
        struct NoClock : Clock {
            void sleep(int) override {}
        };
        // One static instance serves every view built without a clock.
        static NoClock none;
        return clock_ ? *clock_ : static_cast<Clock&>(none);
    }

    Clock* clock_;

    int barMinimum_ = 0;
    int barMaximum_ = 100;
    int barValue_ = 0;
};

}  // namespace qzt::test
