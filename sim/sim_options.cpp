/*
 * Reads the simulator's command line into SimOptions and derives its RadioTiming, usage text,
 * default configuration search paths and band names. parseSimOptions walks the arguments once,
 * lets flags that take a value consume the following argument, range-checks numbers as it goes,
 * and returns at the first error with a reason instead of a half-filled result. Faults are parsed
 * by parseFault and collected in order; every other option keeps its last value when repeated.
 * radioTiming then copies the timing-related options into the structure the radio uses.
 */
#include "sim/sim_options.h"

#include "image/radio_models.h"

#include <charconv>

namespace qzt::sim {

namespace fs = std::filesystem;

namespace {

// Unlike the fault parser's number, this accepts negatives ("-1"), so each option below checks its
// own range; text with trailing characters or out of int range is refused.
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

SimOptionsParse failure(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

SimOptionsParse parseSimOptions(const std::vector<std::string>& args) {
    SimOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Consumes the next argument by advancing i, so the loop skips it; when the flag is last
        // there is no value and i is left as it is.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so a later unknown argument is still reported as an
            // error.
            options.help = true;
        } else if (arg == "--pace") {
            options.pace = true;
        } else if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--port" || arg == "--band" || arg == "--packet-pause" || arg == "--read-packets" ||
                   arg == "--reset-after") {
            const auto text = value();
            // A missing value and a non-number give the same message.
            const auto n = text ? wholeNumber(*text) : std::nullopt;
            if (!n) return failure(arg + " needs a whole number");
            if (arg == "--port") {
                if (*n < 1 || *n > 99) return failure("--port takes 1..99");
                options.port = *n;
            } else if (arg == "--band") {
                if (*n < 0 || *n > 5) return failure("--band takes 0..5");
                options.band = *n;
            } else if (arg == "--packet-pause") {
                // There is an upper bound for neither this nor --reset-after.
                if (*n < 20) return failure("--packet-pause needs at least 20 ms for the tool's polls");
                options.packetPauseMs = *n;
            } else if (arg == "--reset-after") {
                // Any shorter and the tool's own pauses within a transfer would end it.
                if (*n < 500) return failure("--reset-after needs at least 500 ms");
                options.resetAfterMs = *n;
            } else {
                // 101 is the largest packet count a read may be told to send; 0 makes a read send
                // only its end byte.
                if (*n < 0 || *n > 101) return failure("--read-packets takes 0..101");
                options.readPackets = *n;
            }
        } else if (arg == "--dir" || arg == "--load" || arg == "--save" || arg == "--firmware-out") {
            const auto text = value();
            // An empty string counts as a missing path, so "--load ''" is refused rather than
            // loading the current folder.
            if (!text || text->empty()) return failure(arg + " needs a path");
            if (arg == "--dir") options.dir = *text;
            else if (arg == "--load") options.load = fs::path(*text);
            else if (arg == "--save") options.save = fs::path(*text);
            else options.firmwareOut = fs::path(*text);
        } else if (arg == "--fault") {
            const auto text = value();
            if (!text) return failure("--fault needs a fault");
            FaultParse parsed = parseFault(*text);
            // The fault text is quoted in the message ahead of parseFault's reason, so the user
            // sees which --fault failed.
            if (!parsed.fault) return failure("--fault " + *text + ": " + parsed.error);
            options.faults.push_back(*parsed.fault);
        } else {
            return failure("unknown argument \"" + arg + "\"");
        }
    }
    // With no arguments at all this returns the SimOptions defaults: port 1, the current folder,
    // 150 ms packet pause, 55 read packets.
    return {options, {}};
}

RadioTiming radioTiming(const SimOptions& options) {
    RadioTiming timing;
    // Without --pace bytes take no time on the wire, so a whole answer arrives at one instant;
    // only these four fields are set, the others are left as a default-constructed RadioTiming has
    // them.
    timing.byteMs = options.pace ? kByteMs2400 : 0;
    timing.paceInput = options.pace;
    timing.packetPauseMs = options.packetPauseMs;
    timing.resetAfterMs = options.resetAfterMs;
    return timing;
}

std::string simUsage() {
    return "Usage: varnell-radio-sim [options]\n"
           "A simulated scanner radio in programming mode on a pseudo-terminal, linked as\n"
           "COMn in a folder, so that Varnell started in that folder reads and writes it\n"
           "as serial port n.\n"
           "\n"
           "  --port N          link the device as COMN (1..99, default 1)\n"
           "  --dir DIR         folder for the link (default: the current folder); a link\n"
           "                    left by an earlier run is replaced, a file is not. COMN.pid\n"
           "                    beside the link names this process, so a link left by a\n"
           "                    radio that was killed is known and removed\n"
           "  --load FILE       configuration memory from a .qzt file; default: the first\n"
           "                    default_9160UHF.qzt found in the current folder, the --dir\n"
           "                    folder, ../share/varnell or ../../data beside the program;\n"
           "                    none found: erased memory (FF)\n"
           "  --save FILE       after every completed write, save the configuration memory\n"
           "                    (C200 on, 218 lines, the most Varnell opens) as a .qzt file\n"
           "  --firmware-out FILE\n"
           "                    after every completed flash, save the firmware memory\n"
           "                    D000..FFFF as a binary file of 12288 bytes (erased bytes FF)\n"
           "  --band N          RF band at start (0..5); changes are printed\n"
           "  --pace            talk at the pace of 2400 baud (4.17 ms a byte): send at that\n"
           "                    pace, and answer only once the tool's bytes would have\n"
           "                    arrived at it\n"
           "  --packet-pause MS pause after each packet of a read (default 150)\n"
           "  --read-packets N  packets a read sends (default 55: C200..CFBF)\n"
           "  --reset-after MS  input silence that ends a half transfer or a silent spell\n"
           "                    (default 5000)\n"
           "  --trace           print every byte exchanged\n"
           "  --fault F         show a fault (repeatable):\n" +
           faultSyntax() +
           "\n"
           "The link is removed on Ctrl+C or SIGTERM.\n";
}

std::vector<fs::path> defaultConfigurationCandidates(const fs::path& workingDirectory, const fs::path& dir,
                                                     const fs::path& programDirectory) {
    // The order of the list is the search order described with the declaration; the program
    // directory's candidates are built relative to it, not resolved.
    return {workingDirectory / kDefaultConfigurationFile, dir / kDefaultConfigurationFile,
            programDirectory / ".." / "share" / "varnell" / kDefaultConfigurationFile,
            programDirectory / ".." / ".." / "data" / kDefaultConfigurationFile};
}

std::string bandName(int band) {
    const Band* known = bandFor(band);
    // Any number bandFor does not know, including the default -1 of SimOptions::band, is printed
    // as "none".
    if (!known) return "none";
    return std::string(known->displayName);
}

}  // namespace qzt::sim
