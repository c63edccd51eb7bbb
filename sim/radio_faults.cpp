/*
 * Turns the simulator's fault text, a name and colon-separated arguments, into Fault values, and
 * turns Fault values back into readable sentences and a syntax listing. parseFault splits the
 * text, picks the kind by its first part, checks the argument count and ranges, and builds the
 * value through the Fault factory functions. Command names go both ways through one shared table,
 * so a name parseFault accepts is also the name describeFault prints. A bad text never yields a
 * partial Fault: the result holds either a fault or the reason it was refused.
 */
#include "sim/radio_faults.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "image/scanner_image.h"
#include "link/hex_text.h"

namespace qzt::sim {

namespace {

struct CommandNameEntry {
    Command command;
    const char* name;
};

// One table serves commandName and commandFromName, so each name must stay unique; order does not
// matter because both lookups scan the whole list for the single match.
constexpr CommandNameEntry kCommandNames[] = {
    {Command::Handshake, "Z"}, {Command::Fallback, "00"}, {Command::Read, "02"},     {Command::Write, "03"},
    {Command::Flash, "04"},    {Command::Band, "1"},      {Command::Packet, "packet"},
};

// std::getline yields no empty part after a trailing separator, so one is added: "reject:3:" gives
// "reject", "3", "" and fails on the empty number instead of passing as "reject:3". Empty text
// gives no parts at all.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

// The whole text must be a non-negative decimal: from_chars refuses an empty string, a leading '+'
// or an out-of-range value, the end check refuses trailing characters such as "3x", and the sign
// check refuses "-1".
std::optional<int> number(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 0) return std::nullopt;
    return value;
}

// Needs a non-empty, even-length text; each pair is checked first, so "0g" is refused before stoi
// could read just its first digit, and "0606" becomes two bytes 0x06.
std::optional<Bytes> hexBytes(const std::string& text) {
    if (text.empty() || text.size() % 2 != 0) return std::nullopt;
    Bytes bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        if (hexDigitValue(text[i]) < 0 || hexDigitValue(text[i + 1]) < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// A FaultParse with no fault carries the reason in error; the success paths below return an empty
// error instead.
FaultParse failure(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

// Unknown values give "?" rather than an empty name.
std::string commandName(Command command) {
    for (const auto& entry : kCommandNames)
        if (entry.command == command) return entry.name;
    return "?";
}

std::optional<Command> commandFromName(const std::string& name) {
    for (const auto& entry : kCommandNames)
        if (name == entry.name) return entry.command;
    return std::nullopt;
}

// Each factory sets only the fields its kind reads; the rest keep the struct's initialisers, e.g.
// count stays 1 for an abort.
Fault Fault::reject(int packet, int times) {
    Fault f;
    f.kind = Kind::Reject;
    f.packet = packet;
    f.count = times;
    return f;
}

Fault Fault::abortAt(int packet) {
    Fault f;
    f.kind = Kind::Abort;
    f.packet = packet;
    return f;
}

Fault Fault::syncLostAt(int packet) {
    Fault f;
    f.kind = Kind::SyncLost;
    f.packet = packet;
    return f;
}

Fault Fault::silentFrom(int packet) {
    Fault f;
    f.kind = Kind::SilentFrom;
    f.packet = packet;
    return f;
}

Fault Fault::silentAfter(Command command) {
    Fault f;
    f.kind = Kind::SilentAfter;
    f.command = command;
    return f;
}

Fault Fault::late(double ms) {
    Fault f;
    f.kind = Kind::Late;
    f.ms = ms;
    return f;
}

Fault Fault::partial(int packet, int bytes) {
    Fault f;
    f.kind = Kind::Partial;
    f.packet = packet;
    f.count = bytes;
    return f;
}

Fault Fault::fallbackOnly() {
    Fault f;
    f.kind = Kind::FallbackOnly;
    return f;
}

Fault Fault::reply(Command command, Bytes bytes) {
    Fault f;
    f.kind = Kind::Reply;
    f.command = command;
    f.bytes = std::move(bytes);
    return f;
}

Fault Fault::corrupt(int packet, int offset) {
    Fault f;
    f.kind = Kind::Corrupt;
    f.packet = packet;
    f.offset = offset;
    return f;
}

// Every branch checks its own argument count, so extra parts fail too: "abort:5:1" has two
// arguments and is refused.
FaultParse parseFault(const std::string& text) {
    const std::vector<std::string> parts = split(text, ':');
    // Empty text and a text starting with ':' both end here, since split gives no parts or an
    // empty first part.
    if (parts.empty() || parts[0].empty()) return failure("empty fault");
    const std::string& name = parts[0];
    const std::size_t args = parts.size() - 1;

    // Past the last part this gives no value, which the branches report as a missing argument.
    auto packetArg = [&](std::size_t i) { return i < parts.size() ? number(parts[i]) : std::nullopt; };

    if (name == "reject") {
        if (args < 1 || args > 2) return failure("reject:K[:N] takes a packet and a count");
        auto k = packetArg(1);
        // With no second argument the count is 1, so "reject:3" rejects packet 3 once and
        // "reject:3:2" twice.
        auto n = args == 2 ? packetArg(2) : std::optional<int>(1);
        if (!k || !n || *n < 1) return failure("reject:K[:N] needs numbers, N at least 1");
        return {Fault::reject(*k, *n), {}};
    }
    if (name == "abort" || name == "sync-lost" || name == "silent-from") {
        auto k = args == 1 ? packetArg(1) : std::nullopt;
        if (!k) return failure(name + ":K takes one packet number");
        if (name == "abort") return {Fault::abortAt(*k), {}};
        if (name == "sync-lost") return {Fault::syncLostAt(*k), {}};
        return {Fault::silentFrom(*k), {}};
    }
    if (name == "silent-after") {
        // "packet" is a known command name, but it is refused here: silent-after applies only to
        // the six line commands.
        auto command = args == 1 ? commandFromName(parts[1]) : std::nullopt;
        if (!command || *command == Command::Packet)
            return failure("silent-after:CMD takes Z, 00, 02, 03, 04 or 1");
        return {Fault::silentAfter(*command), {}};
    }
    if (name == "late") {
        auto ms = args == 1 ? number(parts[1]) : std::nullopt;
        if (!ms) return failure("late:MS takes milliseconds");
        return {Fault::late(*ms), {}};
    }
    if (name == "partial") {
        auto k = args == 2 ? packetArg(1) : std::nullopt;
        auto n = args == 2 ? packetArg(2) : std::nullopt;
        // A read packet is 68 bytes (two address bytes, 64 data bytes, CC 0D), so at most 67 keeps
        // at least one byte back; N of 0 is refused as well.
        if (!k || !n || *n < 1 || *n > 67) return failure("partial:K:N takes a packet and 1..67 bytes");
        return {Fault::partial(*k, *n), {}};
    }
    if (name == "fallback-only") {
        if (args != 0) return failure("fallback-only takes nothing");
        return {Fault::fallbackOnly(), {}};
    }
    if (name == "double-ack") {
        if (args != 0) return failure("double-ack takes nothing");
        // double-ack has no kind of its own; it is a Reply to packets with 06 06, and
        // describeFault reports it that way.
        return {Fault::doubleAck(), {}};
    }
    if (name == "reply") {
        auto command = args == 2 ? commandFromName(parts[1]) : std::nullopt;
        auto bytes = args == 2 ? hexBytes(parts[2]) : std::nullopt;
        if (!command || !bytes) return failure("reply:CMD:HEX takes Z, 00, 02, 03, 04, 1 or packet and hex bytes");
        // The reply may name "packet", unlike silent-after, so this is how a packet's
        // acknowledgement is replaced.
        return {Fault::reply(*command, *bytes), {}};
    }
    if (name == "corrupt") {
        auto k = args == 1 || args == 2 ? packetArg(1) : std::nullopt;
        // With one argument the offset is 0, the first data byte; 63 is the last of a packet's 64
        // data bytes.
        auto offset = args == 2 ? packetArg(2) : std::optional<int>(0);
        if (!k || !offset || *offset > 63) return failure("corrupt:K[:OFFSET] takes a packet and a data byte 0..63");
        return {Fault::corrupt(*k, *offset), {}};
    }
    return failure("unknown fault \"" + name + "\"");
}

std::string describeFault(const Fault& fault) {
    // k is built for every kind, although only the packet-based kinds print it.
    const std::string k = std::to_string(fault.packet);
    switch (fault.kind) {
    case Fault::Kind::Reject: return "reject packet " + k + " " + std::to_string(fault.count) + " time(s) with 15";
    case Fault::Kind::Abort: return "abort at packet " + k + " with 00";
    case Fault::Kind::SyncLost: return "lose sync at packet " + k + " with 17";
    case Fault::Kind::SilentFrom: return "fall silent from packet " + k;
    case Fault::Kind::SilentAfter: return "fall silent after command " + commandName(fault.command);
    // The delay is printed as a whole number of milliseconds; a parsed late value is always whole
    // anyway.
    case Fault::Kind::Late: return "answer " + std::to_string(static_cast<int>(fault.ms)) + " ms late";
    case Fault::Kind::Partial:
        return "send only " + std::to_string(fault.count) + " bytes of read packet " + k;
    case Fault::Kind::FallbackOnly: return "answer the handshake only on its fallback";
    case Fault::Kind::Reply: return "answer " + commandName(fault.command) + " with " + hexText(fault.bytes);
    case Fault::Kind::Corrupt:
        return "acknowledge write packet " + k + " but store its data byte " + std::to_string(fault.offset) + " wrong";
    }
    // Reached only for a kind value outside the enumerators listed.
    return "?";
}

// The listing is also placed inside the simulator's usage text, so its two-space indent and column
// layout match that text.
std::string faultSyntax() {
    return "  reject:K[:N]      answer packet K with 15 (reject), N times (default 1)\n"
           "  abort:K           answer packet K with 00 (the radio abandons the transfer)\n"
           "  sync-lost:K       answer packet K with 17 (synchronisation lost)\n"
           "  silent-from:K     no answer from packet K on; a read stops sending at packet K\n"
           "  silent-after:CMD  no answer to CMD nor anything after it (CMD: Z 00 02 03 04 1)\n"
           "  late:MS           every answer starts MS milliseconds late\n"
           "  partial:K:N       a read sends only N bytes of packet K, then goes on\n"
           "  fallback-only     \"Z\" is not answered, \"00\" CR is\n"
           "  double-ack        packets are acknowledged with 06 06\n"
           "  reply:CMD:HEX     answer CMD (Z 00 02 03 04 1 packet) with these bytes instead of 06\n"
           "  corrupt:K[:OFF]   acknowledge packet K of a write but store its data byte OFF\n"
           "                    (0..63, default 0: the first) with its lowest bit flipped\n"
           "Packets count from 0 in every transfer. A silent radio serves again after\n"
           "5 seconds without input.\n";
}

}  // namespace qzt::sim
