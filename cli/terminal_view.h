#pragma once
// The transfer view of the command line: progress on stderr (a bar on a
// terminal, a line per 10 % otherwise, nothing when quiet), each line
// prefixed with the radio's name when several run. It holds nothing for the
// eye: a complete bar jumps to its end and a closing caption is not waited on.
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "link/transfer_view.h"

namespace qzt::cli {

struct ProgressStyle {
    bool quiet = false;
    bool bar = false;  // redraw one line in place; else a line per 10 %
};

// Serialises output of radios running at once.
std::mutex& outputLock();
// The text with control bytes (NUL among them) written as \xNN, so that a
// line shows whole and as it is.
std::string printable(const std::string& text);
// The text with a full stop at its end, unless it ends a sentence already.
std::string endSentence(const std::string& text);
void printError(const std::string& line);
void printNote(const std::string& line);

class TerminalView : public TransferView {
public:
    TerminalView(std::string prefix, ProgressStyle style);

    void setWaitPointer(bool) override {}
    void setCaption(const std::string& text) override;
    void setCaptionRed(bool) override {}
    void setCaptionVisible(bool visible) override;
    void setBarRange(int minimum, int maximum) override;
    void setBarValue(int value) override;
    int barValue() const override { return value_; }
    int barMaximum() const override { return maximum_; }
    void setBarVisible(bool visible) override;
    void setWindowEnabled(bool) override {}
    void processEvents() override {}
    void completeBar() override { setBarValue(maximum_); }
    void finalCaptionShown(FinalCaption) override {}

    // A line of our own between the progress lines.
    void note(const std::string& line);

    // How long the bar's transfer of blocksTotal blocks has left at the pace
    // of the blocksDone acknowledged so far, each of which moved the bar;
    // none before the first.
    std::optional<int> secondsLeft(int blocksDone, int blocksTotal) const;

private:
    void show();
    void endBarLine();

    std::string prefix_;
    ProgressStyle style_;
    std::string caption_;
    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
    std::chrono::steady_clock::time_point barStart_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastStep_ = barStart_;
    int lastTenth_ = -1;
    bool barOnScreen_ = false;
};

}  // namespace qzt::cli
