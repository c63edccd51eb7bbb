#pragma once
// The two hidden keystrokes of the Scan Hold Time field, for service staff
// (listed in the README). Control characters that a line edit ignores on
// every desktop we build for: Ctrl+U is not one of them, since it erases
// the field on Linux desktops.
namespace qzt {

constexpr char16_t kFactoryWindowKey = 0x02;   // Ctrl+B: band programming (the factory window)
constexpr char16_t kFirmwareUpdateKey = 0x06;  // Ctrl+F: flash firmware

}  // namespace qzt
