#pragma once
// The command line of varnell-radio-sim.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/radio_faults.h"
#include "sim/simulated_radio.h"

namespace qzt::sim {

constexpr const char* kDefaultConfigurationFile = "default_9160UHF.qzt";

struct SimOptions {
    int port = 1;
    std::filesystem::path dir = ".";
    std::optional<std::filesystem::path> load;
    std::optional<std::filesystem::path> save;
    std::optional<std::filesystem::path> firmwareOut;
    int band = -1;
    bool pace = false;
    bool trace = false;
    bool help = false;
    double packetPauseMs = 150;
    double resetAfterMs = 5000;
    int readPackets = 55;
    std::vector<Fault> faults;
};

struct SimOptionsParse {
    std::optional<SimOptions> options;
    std::string error;
};

SimOptionsParse parseSimOptions(const std::vector<std::string>& args);

// The radio's timing on a pseudo-terminal. The tool's bytes reach the radio
// at once there; with --pace they count as arriving at 2400 baud, so every
// answer waits until the tool's own bytes would have crossed the wire, and
// the radio sends its own at that pace.
RadioTiming radioTiming(const SimOptions& options);
std::string simUsage();

// Where the configuration memory comes from without --load, in order:
// the working directory, the --dir folder, an installed data folder next to
// the program (../share/varnell), and the source tree's data folder when
// the program runs from a build folder inside it (../../data).
std::vector<std::filesystem::path> defaultConfigurationCandidates(const std::filesystem::path& workingDirectory,
                                                                  const std::filesystem::path& dir,
                                                                  const std::filesystem::path& programDirectory);

// "140-170 MHz" ... for band 0..5.
std::string bandName(int band);

}  // namespace qzt::sim
