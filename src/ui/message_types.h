#pragma once
// A message box as a window asks for it, and where such boxes and the beep go.
// Plain C++, so the words of a radio operation are tested without a desktop.
#include <string>
#include <vector>

namespace qzt {

enum class MessageIcon { Error, Warning, Information };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// Where the boxes and beeps go: the window's dialogs.
class Teller {
public:
    virtual ~Teller() = default;
    // Modal box; lines are shown one per line (the system separates them by CR).
    virtual MessageAnswer message(const std::string& title, const std::vector<std::string>& lines,
                                  MessageIcon icon, MessageButtons buttons) = 0;
    virtual void beep() = 0;
};

}  // namespace qzt
