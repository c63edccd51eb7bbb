/*
 * Builds a one-line message naming the port as COM plus its number, the device it stands for and
 * the reason from PortError.
 */
#include "firmware/port_failure.h"

namespace qzt {

std::string describePortFailure(const PortError& error) {
    return "Serial port COM" + std::to_string(error.portNumber()) + " (" + error.device() +
           ") cannot be used: " + error.reason();
}

}  // namespace qzt
