/*
 * Draws transfer progress on stderr under one process-wide mutex, so that radios running at once
 * do not mix their lines. setCaption and setBarValue either redraw one bar line in place through
 * show, or print a line on each new caption and each new tenth of the percentage; quiet prints
 * neither. barOnScreen_ marks an unfinished bar line, and endBarLine closes it before a note or
 * when the bar or caption is hidden. The range start and the last value's time feed secondsLeft.
 */
#include "cli/terminal_view.h"

#include <algorithm>
#include <cstdio>

#include "link/transfer_pace.h"

namespace qzt::cli {

std::mutex& outputLock() {
    static std::mutex lock;
    return lock;
}

std::string printable(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            // A NUL would end the line early, and other control bytes would
            // move the cursor or colour the terminal.
            char escaped[8];
            // For example, byte 0x1B becomes the four characters \x1B; the buffer of 8 holds these
            // and the terminating NUL.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string endSentence(const std::string& text) {
    if (text.empty() || text.back() == '.' || text.back() == '!' || text.back() == '?') return text;
    return text + ".";
}

void printError(const std::string& line) {
    std::lock_guard<std::mutex> guard(outputLock());
    std::fprintf(stderr, "varnell-cli: %s\n", printable(line).c_str());
}

void printNote(const std::string& line) {
    std::lock_guard<std::mutex> guard(outputLock());
    std::fprintf(stderr, "%s\n", printable(line).c_str());
}

TerminalView::TerminalView(std::string prefix, ProgressStyle style)
    : prefix_(std::move(prefix)), style_(style) {}

void TerminalView::setCaption(const std::string& text) {
    if (text == caption_) return;
    caption_ = text;
    // A new caption restarts the tenths, so its 0 % line prints again.
    lastTenth_ = -1;
    if (style_.quiet) return;
    if (style_.bar) {
        show();
        return;
    }
    std::lock_guard<std::mutex> guard(outputLock());
    std::fprintf(stderr, "%s%s\n", prefix_.c_str(), text.c_str());
}

void TerminalView::setCaptionVisible(bool visible) {
    if (!visible) {
        endBarLine();
        caption_.clear();
    }
}

void TerminalView::setBarRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    barStart_ = std::chrono::steady_clock::now();
    lastStep_ = barStart_;
}

void TerminalView::setBarValue(int value) {
    value_ = value;
    lastStep_ = std::chrono::steady_clock::now();
    // An empty or reversed range gives no percentage, which also keeps the division below from
    // dividing by zero.
    if (style_.quiet || maximum_ <= minimum_) return;
    const int percent = (value_ - minimum_) * 100 / (maximum_ - minimum_);
    if (style_.bar) {
        show();
        return;
    }
    // Percent 57 gives tenth 5, printed as 50 %; later values up to 59 print nothing more.
    const int tenth = percent / 10;
    if (tenth == lastTenth_) return;
    lastTenth_ = tenth;
    std::lock_guard<std::mutex> guard(outputLock());
    std::fprintf(stderr, "%s%s %d %%\n", prefix_.c_str(), caption_.c_str(), tenth * 10);
}

void TerminalView::setBarVisible(bool visible) {
    if (!visible) endBarLine();
}

void TerminalView::note(const std::string& line) {
    endBarLine();
    std::lock_guard<std::mutex> guard(outputLock());
    std::fprintf(stderr, "%s%s\n", prefix_.c_str(), line.c_str());
}

std::optional<int> TerminalView::secondsLeft(int blocksDone, int blocksTotal) const {
    using Ms = std::chrono::duration<double, std::milli>;
    return transferSecondsLeft(Ms(lastStep_ - barStart_).count(), blocksDone, blocksTotal,
                               Ms(std::chrono::steady_clock::now() - lastStep_).count());
}

void TerminalView::show() {
    if (caption_.empty()) return;
    // Unlike setBarValue, the bar still draws with an empty range, over a span of 1. The percent
    // is clamped to 0..100, so a value outside the range cannot overfill the 30 cells.
    const int span = maximum_ > minimum_ ? maximum_ - minimum_ : 1;
    const int percent = std::clamp((value_ - minimum_) * 100 / span, 0, 100);
    constexpr int kWidth = 30;
    const int filled = percent * kWidth / 100;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(kWidth, ' ');
    std::lock_guard<std::mutex> guard(outputLock());
    // The carriage return starts the line over, so the next call overwrites it; no newline comes
    // until endBarLine.
    std::fprintf(stderr, "\r%s[%s] %3d%%  %-24s", prefix_.c_str(), bar.c_str(), percent, caption_.c_str());
    std::fflush(stderr);
    barOnScreen_ = true;
}

void TerminalView::endBarLine() {
    if (!barOnScreen_) return;
    std::lock_guard<std::mutex> guard(outputLock());
    std::fputc('\n', stderr);
    barOnScreen_ = false;
}

}  // namespace qzt::cli
