#pragma once
// The bytes of the radio's programming protocol, named once.
//
// The program speaks first: a command is ASCII text, sent one character a
// write; the radio answers with single bytes. The link compares answers as
// hex text (ReadBytes() gives "06" for the byte 06), so each answer is named
// both as a byte and as that text; the header checks that the two agree.
//
//   handshake   "Z"                                  -> 06
//   fallback    "00" CR (when "Z" went unanswered)   -> 06
//   read        "02" CR  -> 06, 68-byte packets, then FF (end of data)
//   write       "03" CR  -> 06, then per packet 06 / 15 / 00 / 17; EE ends
//   flash       "04" CR  -> as the write, into the firmware memory
//   band        "1" digit CR                         -> 06
//   resync      FE filler bytes until the radio says anything
//
// A packet is address high, address low, 64 data bytes, CC, 0D.
//
// The simulated radio keeps its own copy of these values on purpose: it is
// an independent check of the program, so a wrong byte here fails a test.
#include <cstdint>
#include <string_view>

namespace qzt::protocol {

// ---- the radio's answers ----
inline constexpr std::uint8_t kAcknowledge = 0x06;  // taken; go on
inline constexpr std::uint8_t kReject = 0x15;       // packet refused: send it again
inline constexpr std::uint8_t kAbort = 0x00;        // the radio gives up the transfer
inline constexpr std::uint8_t kSyncLost = 0x17;     // the radio lost the packet framing
inline constexpr std::uint8_t kEndOfData = 0xFF;    // after the last packet of a read

// The same answers as the link compares them.
inline constexpr std::string_view kAcknowledgeReply = "06";
inline constexpr std::string_view kRejectReply = "15";
inline constexpr std::string_view kAbortReply = "00";
inline constexpr std::string_view kSyncLostReply = "17";
inline constexpr std::string_view kEndOfDataReply = "FF";

// ---- the program's bytes ----
inline constexpr std::uint8_t kEndMarker = 0xEE;  // after the last packet of a write or flash
inline constexpr std::uint8_t kFiller = 0xFE;     // resynchronises a radio after a failed packet
inline constexpr std::uint8_t kPacketTrailer = 0xCC;  // byte 66 of a packet
inline constexpr std::uint8_t kPacketEnd = 0x0D;      // byte 67 of a packet

// ---- commands ----
inline constexpr char kCommandEnd = '\r';
inline constexpr std::string_view kHandshakeCommand = "Z";
inline constexpr std::string_view kHandshakeFallbackCommand = "00\r";  // ASCII zeros, not the byte 00
inline constexpr std::string_view kReadCommand = "02\r";
inline constexpr std::string_view kWriteCommand = "03\r";
inline constexpr std::string_view kFlashCommand = "04\r";
inline constexpr char kBandCommandPrefix = '1';  // then the band digit 0..5, then CR

namespace detail {
constexpr bool isHexOf(std::string_view text, std::uint8_t byte) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    return text.size() == 2 && text[0] == digits[byte >> 4] && text[1] == digits[byte & 0x0F];
}
}  // namespace detail

static_assert(detail::isHexOf(kAcknowledgeReply, kAcknowledge));
static_assert(detail::isHexOf(kRejectReply, kReject));
static_assert(detail::isHexOf(kAbortReply, kAbort));
static_assert(detail::isHexOf(kSyncLostReply, kSyncLost));
static_assert(detail::isHexOf(kEndOfDataReply, kEndOfData));

}  // namespace qzt::protocol
