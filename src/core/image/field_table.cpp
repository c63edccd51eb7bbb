/*
 * Keeps one fixed table that ties each configuration field to the cells it owns, its label and two
 * function pointers: one shows the value as text and one sets it from text. fieldEntry finds a row
 * by casting the Field value to an array index, so the rows must stay in the enum's order.
 * fieldLabel and fieldValueText both go through that lookup. listColumnTitle and titleCase build
 * display titles from the labels, and switchText gives the text form of the two switches.
 */
#include "image/field_table.h"

#include "image/configuration.h"
#include "image/radio_models.h"
#include "image/tone_reading.h"

namespace qzt {

namespace {

// An empty priority channel or preset shows as "none", and their setters turn "none" back into an
// empty string, so showing a value and setting it from that text give the same field again.
std::string noneIfEmpty(const std::string& text) { return text.empty() ? "none" : text; }

// Only the exact texts "YES" and "NO" are accepted; any other text returns false and leaves the
// switch as it was.
bool readSwitch(const std::string& text, bool& on) {
    if (text != "YES" && text != "NO") return false;
    on = text == "YES";
    return true;
}

// Setter for the model, band and channel list rows; it ignores its arguments and reports failure.
bool notByText(Configuration&, int, const std::string&) { return false; }

// Rows must follow the Field enum's order because fieldEntry indexes by the enum's value; a row
// moved out of place would make every later lookup return the wrong field. The comparer treats
// rows by cellCount: one cell, a channel record of kChannelRecordCells, or a larger span handled
// by its own method.
const std::array<FieldEntry, kFieldCount> kTable = {{
    {Field::Model, cell::RadioTypeCode, 1, "Model",
     [](const Configuration& c, int) {
         // A radio type with no model entry shows as "none" instead of failing.
         const RadioModel* model = radioModelFor(c.radioType);
         return model ? radioModelTitle(*model) : std::string("none");
     },
     notByText},
    {Field::Band, cell::Band, 1, "Frequency Band",
     [](const Configuration& c, int) {
         const Band* band = bandFor(c.bandIndex);
         return band ? std::string(band->displayName) : std::string("none");
     },
     notByText},
    {Field::ScanHoldTime, cell::ScanHoldTime, 1, "Scan Hold Time",
     [](const Configuration& c, int) { return c.scanHoldTime; },
     [](Configuration& c, int, const std::string& text) { return c.scanHoldTime = text, true; }},
    {Field::SquelchSetting, cell::SquelchSetting, 1, "Squelch Setting",
     [](const Configuration& c, int) { return c.squelchSetting; },
     [](Configuration& c, int, const std::string& text) { return c.squelchSetting = text, true; }},
    {Field::BatterySave, cell::BatterySave, 1, "Battery Save",
     [](const Configuration& c, int) { return switchText(c.batterySave); },
     [](Configuration& c, int, const std::string& text) { return readSwitch(text, c.batterySave); }},
    {Field::LedBacklight, cell::LedBacklight, 1, "LED Back Light",
     [](const Configuration& c, int) { return switchText(c.backlight); },
     [](Configuration& c, int, const std::string& text) { return readSwitch(text, c.backlight); }},
    {Field::DefaultChannel, cell::DefaultChannel, kChannelRecordCells, "Default Channel",
     [](const Configuration& c, int) { return c.defaultChannel; },
     [](Configuration& c, int, const std::string& text) { return c.defaultChannel = text, true; }},
    {Field::PriorityScanChannel, cell::PriorityChannel, kChannelRecordCells, "Priority Scan Channel",
     [](const Configuration& c, int) { return noneIfEmpty(c.priorityScanChannel); },
     [](Configuration& c, int, const std::string& text) {
         // The comma expression assigns first and then yields true.
         return c.priorityScanChannel = text == "none" ? std::string() : text, true;
     }},
    {Field::FmPreset, cell::FmPresets, kFmPresetCells * kFmPresets, "FM preset",
     [](const Configuration& c, int index) {
         // Outside 0..kFmPresets-1 the getter shows "none" and the setter below refuses, so a bad
         // index never reaches the array.
         if (index < 0 || index >= kFmPresets) return std::string("none");
         return noneIfEmpty(c.fmPresets[static_cast<size_t>(index)]);
     },
     [](Configuration& c, int index, const std::string& text) {
         if (index < 0 || index >= kFmPresets) return false;
         c.fmPresets[static_cast<size_t>(index)] = text == "none" ? std::string() : text;
         return true;
     }},
    {Field::ChannelList, cell::ChannelTable, cell::ChannelTableLast - cell::ChannelTable + 1, "Channel List",
     [](const Configuration& c, int) {
         std::string text;
         // Joins with ", ", so channels "0012" and "0045" give "0012, 0045"; an empty list shows
         // "empty".
         for (const std::string& number : c.channels) text += (text.empty() ? "" : ", ") + number;
         return text.empty() ? std::string("empty") : text;
     },
     notByText},
    {Field::Tone, cell::ToneMap, kChannelNumbers, "tone",
     [](const Configuration& c, int channelNumber) { return toneText(c, channelNumber); },
     [](Configuration& c, int channelNumber, const std::string& text) {
         // Text that readTone cannot name gives a negative code and is refused, as is a channel
         // number outside the tone map; the accepted code is stored narrowed to a byte.
         const int code = readTone(text).code;
         if (code < 0 || channelNumber < 0 || channelNumber >= kChannelNumbers) return false;
         c.tones[static_cast<size_t>(channelNumber)] = static_cast<std::uint8_t>(code);
         return true;
     }},
}};

}  // namespace

const std::array<FieldEntry, kFieldCount>& fieldTable() { return kTable; }

const FieldEntry& fieldEntry(Field field) { return kTable[static_cast<size_t>(field)]; }

std::string listColumnTitle(ListColumn column) {
    switch (column) {
    case ListColumn::Position: return "#";
    case ListColumn::Channel: return "Channel";
    case ListColumn::Frequency: return "Frequency (MHz)";
    // The tone column takes its title from the field label, so renaming the label renames the
    // column as well.
    case ListColumn::Tone: return titleCase(fieldLabel(Field::Tone));
    case ListColumn::Default: return "Default";
    case ListColumn::Priority: return "Priority";
    }
    // Reached only for a value that is none of the listed enumerators.
    return {};
}

std::string_view fieldLabel(Field field) { return fieldEntry(field).label; }

// Only ASCII lower-case letters at the start or after a space change, so a letter after a hyphen
// or a digit stays as it is.
std::string titleCase(std::string_view label) {
    std::string title(label);
    for (std::size_t i = 0; i < title.size(); ++i) {
        const bool startsWord = i == 0 || title[i - 1] == ' ';
        if (startsWord && title[i] >= 'a' && title[i] <= 'z') title[i] = static_cast<char>(title[i] - 'a' + 'A');
    }
    return title;
}

// index goes straight to the row's getter; only the preset and tone getters use it.
std::string fieldValueText(Field field, const Configuration& configuration, int index) {
    return fieldEntry(field).valueText(configuration, index);
}

std::string switchText(bool on) { return on ? "YES" : "NO"; }

}  // namespace qzt
