#pragma once
// Blocking sleeps of the protocol. The real clock sleeps; the test clock
// advances virtual time and lets the simulated radio answer meanwhile.
namespace qzt {

class Clock {
public:
    virtual ~Clock() = default;
    virtual void sleep(int milliseconds) = 0;
};

}  // namespace qzt
