#pragma once
// The clock of the running program: sleeps for real.
#include "link/clock.h"

namespace qzt {

class SystemClock : public Clock {
public:
    void sleep(int milliseconds) override;
};

}  // namespace qzt
