// Each field of the configuration in the words of the comparison, of
// varnell-cli info and of the printed plan: one change to one field, and the
// line each of them shows for it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "image/configuration.h"
#include "image/field_table.h"
#include "image/image_compare.h"
#include "image/info_page.h"
#include "image/radio_models.h"
#include "image/tone_table.h"
#include "plan/channel_plan_csv.h"
#include "plan/channel_plan_html.h"
#include "support/default_images.h"

namespace qzt {
namespace {

// The FM Scanner UHF default on 440-470 MHz: scan hold 5, squelch 5, both
// switches on, default channel 0000, no priority channel, channels 0000 0400
// 0800 1200, every tone carrier, FM preset 3 101.1.
ScannerImage scannerImage() {
    // The band cell is overwritten after the data file is loaded, so every case starts from the
    // band the comment above names, whatever the file itself holds.
    ScannerImage image = fixtures::imageOfDataFile("default_9160UHF.qzt");
    image[cell::Band] = "01";
    return image;
}

// One case: a single edit made on the editor's side, then the line the comparison, the info page
// and the plan page are each expected to show for it.
struct Wording {
    const char* field;
    std::function<void(Configuration&, ScannerImage&)> edit;  // the editor's side
    std::string comparison;  // the comparison's line, editor first
    std::string info;        // a whole line of the info page
    std::string plan;        // a piece of the printed page
};

// Names the editor's side first and the scanner's second, which is the order the expected
// comparison lines are written in.
std::vector<std::string> fieldLines(const ImageComparison& comparison) {
    std::vector<std::string> lines;
    for (const FieldDifference& d : comparison.fields)
        lines.push_back(fieldDifferenceLine(d, "in the editor", "in the scanner"));
    return lines;
}

// Finds a whole line, not a piece of one. The leading "\n" lets the page's first line match, and
// the trailing "\n" stops a prefix from matching: "Squelch Setting:    3" is not found in "Squelch
// Setting:    35\n". The searched line must therefore end in a newline on the page.
bool hasLine(const std::string& page, const std::string& line) {
    return ("\n" + page).find("\n" + line + "\n") != std::string::npos;
}

// Each case decodes the untouched image and applies its edit. It encodes the result back into the
// editor's copy and then compares that copy with the untouched scanner image. It checks the three
// outputs built from the same edit.
TEST(FieldWording, EachFieldReadsTheSameInTheComparisonInfoAndThePlan) {
    // In the tone and order cases, the expected info line holds a synthesizer word read from a
    // channel record of the unedited fixture. These lines therefore follow the fixture's channel
    // table rather than a written-out value.
    const Wording cases[] = {
        {"model", [](Configuration& c, ScannerImage& image) { image[cell::RadioTypeCode] = "04"; c.radioType = 4; },
         "Model: FM Scanner VHF in the editor, FM Scanner UHF in the scanner",
         "Model:              FM Scanner VHF (QZT-9160)", "<tr><th>Model</th><td>FM Scanner VHF (QZT-9160)</td></tr>"},
        {"band", [](Configuration& c, ScannerImage&) { c.bandIndex = 3; },
         "Frequency Band: 450-480 MHz in the editor, 440-470 MHz in the scanner",
         "Frequency Band:     450-480 MHz", "<tr><th>Frequency Band</th><td>450-480 MHz</td></tr>"},
        {"scan hold time", [](Configuration& c, ScannerImage&) { c.scanHoldTime = "1.5"; },
         "Scan Hold Time: 1.5 in the editor, 5 in the scanner", "Scan Hold Time:     1.5",
         "<tr><th>Scan Hold Time</th><td>1.5 s</td></tr>"},
        {"squelch", [](Configuration& c, ScannerImage&) { c.squelchSetting = "3"; },
         "Squelch Setting: 3 in the editor, 5 in the scanner", "Squelch Setting:    3",
         "<tr><th>Squelch Setting</th><td>3</td></tr>"},
        {"battery save", [](Configuration& c, ScannerImage&) { c.batterySave = false; },
         "Battery Save: NO in the editor, YES in the scanner", "Battery Save:       NO",
         "<tr><th>Battery Save</th><td>NO</td></tr>"},
        {"backlight", [](Configuration& c, ScannerImage&) { c.backlight = false; },
         "LED Back Light: NO in the editor, YES in the scanner", "LED Back Light:     NO",
         "<tr><th>LED Back Light</th><td>NO</td></tr>"},
        {"default channel", [](Configuration& c, ScannerImage&) { c.defaultChannel = "0400"; },
         "Default Channel: 0400 in the editor, 0000 in the scanner", "Default Channel:    0400  445.0000 MHz",
         "<tr><th>Default Channel</th><td>0400 (445.000000 MHz)</td></tr>"},
        {"priority channel", [](Configuration& c, ScannerImage&) { c.priorityScanChannel = "0800"; },
         "Priority Scan Channel: 0800 in the editor, none in the scanner", "Priority Scan Channel: 0800",
         "<tr><th>Priority Scan Channel</th><td>0800 (450.000000 MHz)</td></tr>"},
        {"FM preset", [](Configuration& c, ScannerImage&) { c.fmPresets[2] = "102.1"; },
         "FM preset 3: 102.1 in the editor, 101.1 in the scanner", "  3  102.1 MHz",
         "<tr><th>3</th><td>102.1 MHz</td></tr>"},
        {"tone", [](Configuration& c, ScannerImage&) { c.tones[400] = static_cast<std::uint8_t>(toneCodeFor(" 88.5")); },
         "Channel 0400: tone 88.5 in the editor, carrier in the scanner",
         "  2     0400     445.0000 MHz     " + recordSynthesizerWord(scannerImage(), cell::ChannelTable + 9) +
             "     88.5",
         "<td>0400</td><td class=\"number\">445.000000</td><td>88.5</td>"},
        {"channel list order", [](Configuration& c, ScannerImage&) { std::swap(c.channels[0], c.channels[3]); },
         "Channel List: order 1200, 0400, 0800, 0000 in the editor, 0000, 0400, 0800, 1200 in the scanner",
         "  1     1200     455.0000 MHz     " + recordSynthesizerWord(scannerImage(), cell::ChannelTable + 27) +
             "    carrier",
         "<tr><td class=\"number\">1</td><td>1200</td>"},
    };
    const ScannerImage scanner = scannerImage();
    for (const Wording& c : cases) {
        SCOPED_TRACE(c.field);
        ScannerImage editor = scanner;
        Configuration configuration = decodeConfiguration(editor);
        c.edit(configuration, editor);
        // If encoding fails, the editor's image does not hold the edit, and every check below
        // would test the wrong image; so this stops the case.
        ASSERT_EQ(encodeConfiguration(configuration, editor), EncodeResult::Ok);

        // The comparison covers only the cells counted by sentCellCount for the editor's image.
        // The edited field's line must come first, because only lines.front() is matched against
        // the case.
        const std::vector<std::string> lines = fieldLines(compareImages(editor, scanner, sentCellCount(editor)));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.comparison);
        // Each changed cell is accounted for by the field's own line, never by bytes.
        for (const std::string& line : lines) EXPECT_EQ(line.find(": byte "), std::string::npos) << line;

        const std::string info = configurationInfoPage(editor, "mine.qzt");
        EXPECT_TRUE(hasLine(info, c.info)) << info;

        // Only the model is filled in. bandFor is dereferenced unchecked, so every band index a
        // case sets, such as 3, must name a band that exists.
        PlanPageFacts facts;
        facts.model = radioModelFor(configuration.radioType);
        const std::string page = channelPlanHtml(configuration, *bandFor(configuration.bandIndex), facts);
        EXPECT_NE(page.find(c.plan), std::string::npos) << page;
    }
}

// The match is a prefix check: rfind at position 0 returns 0 only when the cell's name starts with
// the label. The Model entry and any entry wider than one channel record are skipped.
TEST(FieldWording, EveryCellOfASettingIsNamedByItsLabel) {
    const ScannerImage image = scannerImage();
    for (const FieldEntry& entry : fieldTable()) {
        if (entry.field == Field::Model || entry.cellCount > kChannelRecordCells) continue;
        SCOPED_TRACE(std::string(entry.label));
        for (int k = entry.firstCell; k < entry.firstCell + entry.cellCount; ++k)
            EXPECT_EQ(cellFieldName(k, image, image).rfind(std::string(entry.label), 0), 0u) << "cell " << k;
    }
}

// fieldEntry and fieldLabel are called with a Field throughout these tests. This test makes sure
// the entry at each position carries the Field whose numeric value is that position, and that the
// entry has a label.
TEST(FieldWording, TheTableListsEachFieldAtItsOwnPlace) {
    for (std::size_t i = 0; i < fieldTable().size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(fieldTable()[i].field), i);
        EXPECT_FALSE(fieldTable()[i].label.empty());
    }
}

// The cases bound each index: FM preset 5 is accepted and 6 refused; tone 2399 is accepted and
// 2400 refused. Switches accept only the upper-case words, so "yes" is refused where "NO" and
// "YES" pass.
TEST(FieldWording, TextsSetAFieldAsTheyReadBack) {
    const struct {
        Field field;
        int index;
        const char* text;
        bool accepted;
    } cases[] = {
        {Field::ScanHoldTime, 0, "2.5", true},      {Field::SquelchSetting, 0, "a", true},
        {Field::BatterySave, 0, "NO", true},        {Field::LedBacklight, 0, "YES", true},
        {Field::BatterySave, 0, "yes", false},      {Field::LedBacklight, 0, "YES/NO", false},
        {Field::DefaultChannel, 0, "0042", true},   {Field::PriorityScanChannel, 0, "none", true},
        {Field::PriorityScanChannel, 0, "0800", true}, {Field::FmPreset, 5, "88.5", true},
        {Field::FmPreset, 6, "88.5", false},        {Field::Tone, 2399, "D-754", true},
        {Field::Tone, 2399, "D-999", false},        {Field::Tone, 2400, "D-754", false},
        {Field::Model, 0, "FM Scanner UHF", false}, {Field::ChannelList, 0, "0001", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(fieldLabel(c.field)) + " " + c.text);
        // Each case starts from a fresh decode, so a text accepted in one case cannot change what
        // a later case reads.
        Configuration configuration = decodeConfiguration(scannerImage());
        const Configuration before = configuration;
        const FieldEntry& entry = fieldEntry(c.field);
        EXPECT_EQ(entry.setFromText(configuration, c.index, c.text), c.accepted);
        if (c.accepted)
            EXPECT_EQ(entry.valueText(configuration, c.index), c.text);
        else
            EXPECT_EQ(configuration, before);
    }
}

}  // namespace
}  // namespace qzt
