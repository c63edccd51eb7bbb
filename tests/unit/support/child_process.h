#pragma once
// Runs a piece of a test in a forked child: one that might hang (alarm()
// ends it, so the test fails instead of waiting for ever), or one that must
// not be root, since root may write any file whatever its mode.
#include <functional>
#include <string>

namespace qzt::fixtures {

struct ChildOptions {
    unsigned timeoutSeconds = 10;
    bool unprivileged = false;  // as root: run as the user nobody
};

struct ChildOutcome {
    bool finished = false;  // returned in time, not killed
    std::string text;       // what the body returned
};

ChildOutcome runInChild(const std::function<std::string()>& body, ChildOptions options = {});

// Makes a folder (and the files in it) usable by the unprivileged child.
void openToEveryone(const std::string& folder);

}  // namespace qzt::fixtures
