#pragma once
// Dialogs for widget tests: answers come from queues, every box shown is
// recorded with its title, lines, icon and buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialogs.h"

namespace qzt::testing {

struct ShownMessage {
    std::string title;
    std::vector<std::string> lines;
    MessageIcon icon;
    MessageButtons buttons;
};

class ScriptedDialogs : public Dialogs {
public:
    // Answers for Yes/No boxes in order; an empty queue answers No.
    std::deque<MessageAnswer> answers;
    // Paths the open and save dialogs return in order; nothing = cancel,
    // which is also the answer of an empty queue; kWayOut = the user takes
    // the dialog's way out to another window (a dialog without one fails the test).
    static inline const std::string kWayOut = "<the dialog's way out>";
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    // Runs while a box is "up", to look at the window at that moment.
    std::function<void(const ShownMessage&)> onMessage;
    // Runs each time a command lets events run (after each packet of a transfer).
    std::function<void()> onEvents;
    // Whether letting events run really runs them, so input queued during a
    // command arrives where the program lets it; only counted otherwise.
    bool letEventsRun = false;

    std::vector<ShownMessage> messages;
    std::vector<FileDialogSetup> openSetups;
    std::vector<FileDialogSetup> saveSetups;
    struct Preview {
        std::string title;
        std::string html;
    };
    std::vector<Preview> previews;
    int beeps = 0;
    std::vector<bool> waitPointer;
    int eventRuns = 0;

    MessageAnswer message(const std::string& title, const std::vector<std::string>& lines,
                          MessageIcon icon, MessageButtons buttons) override {
        messages.push_back({title, lines, icon, buttons});
        if (onMessage) onMessage(messages.back());
        if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
        if (answers.empty()) return MessageAnswer::No;
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::optional<std::string> openFile(const FileDialogSetup& setup) override {
        openSetups.push_back(setup);
        return answer(next(openAnswers), setup);
    }

    std::optional<std::string> saveFile(const FileDialogSetup& setup) override {
        saveSetups.push_back(setup);
        return answer(next(saveAnswers), setup);
    }

    void printPreview(const std::string& title, const std::string& html) override {
        previews.push_back({title, html});
    }

    void beep() override { ++beeps; }
    void setWaitPointer(bool wait) override { waitPointer.push_back(wait); }
    void processEvents() override {
        ++eventRuns;
        if (onEvents) onEvents();
        if (letEventsRun) QApplication::processEvents();
    }

    // Titles of the boxes shown so far, in order.
    std::vector<std::string> titles() const {
        std::vector<std::string> result;
        for (const auto& m : messages) result.push_back(m.title);
        return result;
    }

private:
    // The way out closes the dialog as Cancel does, then leads on.
    static std::optional<std::string> answer(std::optional<std::string> chosen, const FileDialogSetup& setup) {
        if (chosen != kWayOut) return chosen;
        if (setup.wayOut) {
            setup.wayOut->taken();
        } else {
            ADD_FAILURE() << "the dialog " << setup.title << " offers no way out";
        }
        return std::nullopt;
    }
    static std::optional<std::string> next(std::deque<std::optional<std::string>>& queue) {
        if (queue.empty()) return std::nullopt;
        auto answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

}  // namespace qzt::testing
