#pragma once
// What the factory window takes from the program that opens it: the link and
// clock its band command goes over (the main window's, so it uses the port
// the user picked), the rule of one radio command at a time, the program's
// way of letting events run, and its dialogs for boxes and beeps.
#include <functional>

namespace qzt {

class Clock;
class ScannerLink;
class Teller;

class FactoryHost {
public:
    virtual ~FactoryHost() = default;
    // Runs a command that talks to the radio unless one runs already; false when refused.
    virtual bool runRadioCommand(const std::function<void()>& command) = 0;
    virtual ScannerLink& link() = 0;
    virtual Clock& clock() = 0;
    virtual void processEvents() = 0;
    virtual Teller& teller() = 0;
};

}  // namespace qzt
