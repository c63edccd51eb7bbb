/*
 * Sleeping records the request and then advances; each advance, even by zero or a negative amount,
 * notifies every listener with the time.
 */
#include "sim/virtual_clock.h"

namespace qzt::sim {

void VirtualClock::sleep(int milliseconds) {
    sleeps_.push_back(milliseconds);
    advance(milliseconds);
}

void VirtualClock::advance(double milliseconds) {
    if (milliseconds > 0) nowMs_ += milliseconds;
    for (auto& listener : listeners_) listener(nowMs_);
}

}  // namespace qzt::sim
