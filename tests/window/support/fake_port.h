#pragma once
// A serial port that opens or fails on demand and records what it was told,
// and a clock that only records its sleeps.
#include <set>
#include <vector>

#include "link/clock.h"
#include "link/port.h"

namespace qzt::testing {

class FakePort : public Port {
public:
    // Port numbers whose open() fails as a missing device would.
    std::set<int> missing;

    std::vector<int> numbersSet;
    int opens = 0;
    int closes = 0;
    Bytes written;

    void setPortNumber(int portNumber) override {
        number_ = portNumber;
        numbersSet.push_back(portNumber);
    }
    int portNumber() const override { return number_; }
    void open() override {
        if (missing.count(number_)) {
            throw PortError(number_, "/dev/ttyUSB" + std::to_string(number_ - 1),
                            "No such file or directory");
        }
        ++opens;
        open_ = true;
    }
    void close() override {
        if (open_) ++closes;
        open_ = false;
    }
    bool isOpen() const override { return open_; }
    std::size_t bytesWaiting() override { return 0; }
    Bytes takeAll() override { return {}; }
    void write(const Bytes& bytes) override { written.insert(written.end(), bytes.begin(), bytes.end()); }

private:
    int number_ = 0;
    bool open_ = false;
};

class FakeClock : public Clock {
public:
    std::vector<int> sleeps;
    void sleep(int milliseconds) override { sleeps.push_back(milliseconds); }
};

}  // namespace qzt::testing
