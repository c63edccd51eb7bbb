#pragma once
// Time for unit tests: sleeping moves virtual time on at once, so a whole
// read with its pauses runs in microseconds, and the simulated radio
// delivers its bytes by the moments they would have arrived.
#include <functional>
#include <vector>

#include "link/clock.h"

namespace qzt::sim {

class VirtualClock : public qzt::Clock {
public:
    void sleep(int milliseconds) override;

    double now() const { return nowMs_; }
    // Moves time without counting as a sleep of the code under test.
    void advance(double milliseconds);

    // Every sleep asked for, in order.
    const std::vector<int>& sleeps() const { return sleeps_; }

    // Called with the new time after every move.
    void onAdvance(std::function<void(double)> listener) { listeners_.push_back(std::move(listener)); }

private:
    double nowMs_ = 0;
    std::vector<int> sleeps_;
    std::vector<std::function<void(double)>> listeners_;
};

}  // namespace qzt::sim
