#pragma once
// A QCoreApplication for the whole test run, for tests that use Qt's event
// machinery without windows. It has to be gone before main() returns, while
// Qt's own globals still exist, hence a test environment and not a static.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <string>
#include <utility>

namespace qzt::e2e {

class CoreApplication : public ::testing::Environment {
public:
    explicit CoreApplication(std::string name) : name_(std::move(name)), argv_{name_.data(), nullptr} {}
    void SetUp() override { app_ = std::make_unique<QCoreApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    std::string name_;
    int argc_ = 1;
    char* argv_[2];
    std::unique_ptr<QCoreApplication> app_;
};

}  // namespace qzt::e2e
