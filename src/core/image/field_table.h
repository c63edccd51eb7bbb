#pragma once
// The configuration's fields once: the cells each one owns, the label people
// know it by and how its value reads as text and is set from text. The
// comparison, varnell-cli info and the printed plan take their words here.
#include <array>
#include <string>
#include <string_view>

namespace qzt {

struct Configuration;

enum class Field {
    Model,
    Band,
    ScanHoldTime,
    SquelchSetting,
    BatterySave,
    LedBacklight,
    DefaultChannel,
    PriorityScanChannel,
    FmPreset,
    ChannelList,
    Tone,
};

struct FieldEntry {
    Field field;
    int firstCell;
    int cellCount;
    std::string_view label;  // "Scan Hold Time"
    // The value as the window shows it: "5", "YES", "none", "88.5"; for an
    // FM preset, of preset index; the model and band name their table entry.
    std::string (*valueText)(const Configuration& configuration, int index);
    // Sets the value from such a text; false for a field not set by text
    // (model, band, the channel list, the tones) or a switch text other than YES and NO.
    bool (*setFromText)(Configuration& configuration, int index, const std::string& text);
};

inline constexpr int kFieldCount = 11;
// Model, band, the settings in the order the comparison lists them, the
// presets, the channel list, the tones.
const std::array<FieldEntry, kFieldCount>& fieldTable();
const FieldEntry& fieldEntry(Field field);

std::string_view fieldLabel(Field field);
// A label as the title of a step or a column: "FM preset" -> "FM Preset", "tone" -> "Tone".
std::string titleCase(std::string_view label);
std::string fieldValueText(Field field, const Configuration& configuration, int index = 0);

// The columns the channel list is shown in, by the Channel Table and the
// printed plan, and their titles: "#", "Channel", "Frequency (MHz)", "Tone",
// "Default", "Priority".
enum class ListColumn { Position, Channel, Frequency, Tone, Default, Priority };
std::string listColumnTitle(ListColumn column);

// How a switch reads: "YES" or "NO".
std::string switchText(bool on);

}  // namespace qzt
