/*
 * Sleeps the calling thread for real; a zero or negative duration returns at once.
 */
#include "link/system_clock.h"

#include <chrono>
#include <thread>

namespace qzt {

void SystemClock::sleep(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace qzt
