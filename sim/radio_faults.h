#pragma once
// Faults the simulated radio can be told to show, each placed at a command
// or at a packet of a transfer (counted from 0 in every transfer, a resent
// packet keeping its number). They apply to every session until cleared.
#include <optional>
#include <string>

#include "link/port.h"

namespace qzt::sim {

// What the radio answers: the handshake "Z", its fallback "00" CR, the read
// "02" CR, the write "03" CR, the flash "04" CR, the band "1" digit CR, and a
// packet of a write or flash.
enum class Command { Handshake, Fallback, Read, Write, Flash, Band, Packet };

std::string commandName(Command command);  // "Z", "00", "02", "03", "04", "1", "packet"
std::optional<Command> commandFromName(const std::string& name);

struct Fault {
    enum class Kind {
        Reject,        // answer packet `packet` with 15, `count` times
        Abort,         // answer packet `packet` with 00 and leave the transfer
        SyncLost,      // answer packet `packet` with 17 and leave the transfer
        SilentFrom,    // no answer from packet `packet` on (a read stops sending there)
        SilentAfter,   // no answer to `command` nor to anything after it
        Late,          // every answer starts `ms` later
        Partial,       // a read sends only `count` bytes of packet `packet`, then goes on
        FallbackOnly,  // "Z" goes unanswered, "00" CR is answered
        Reply,         // answer `command` with `bytes` instead of 06
        Corrupt,       // acknowledge packet `packet` of a write but store data byte `offset` wrong
    };

    Kind kind = Kind::Reject;
    int packet = 0;
    int count = 1;
    Command command = Command::Handshake;
    double ms = 0;
    Bytes bytes;
    int offset = 0;  // a data byte of a packet, 0..63

    static Fault reject(int packet, int times = 1);
    static Fault abortAt(int packet);
    static Fault syncLostAt(int packet);
    static Fault silentFrom(int packet);
    static Fault silentAfter(Command command);
    static Fault late(double ms);
    static Fault partial(int packet, int bytes);
    static Fault fallbackOnly();
    static Fault reply(Command command, Bytes bytes);
    static Fault doubleAck() { return reply(Command::Packet, {0x06, 0x06}); }
    static Fault corrupt(int packet, int offset = 0);
};

struct FaultParse {
    std::optional<Fault> fault;
    std::string error;  // why the text is no fault, when fault is empty
};

// The command-line form, e.g. "reject:3:2", "abort:5", "silent-after:02",
// "late:600", "reply:1:0606", "corrupt:8:4"; faultSyntax() lists them all.
FaultParse parseFault(const std::string& text);
std::string describeFault(const Fault& fault);
std::string faultSyntax();

}  // namespace qzt::sim
