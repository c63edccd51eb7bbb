// Every field of the field table read as text from one configuration and set
// from that text into another: the field takes the value, and every other
// field (every preset, every channel number's tone) reads as it did. The two
// configurations differ in every field, so a reader that writes another
// field shows wherever it lands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/configuration.h"
#include "image/field_table.h"
#include "image/tone_table.h"
#include "support/distinct_configurations.h"

namespace qzt {
namespace {

// Every value the table reads: one per field, one per preset, one per channel number's tone.
struct Place {
    Field field;
    int index;
};

std::vector<Place> everyPlace() {
    std::vector<Place> places;
    for (const FieldEntry& entry : fieldTable()) {
        const int count = entry.field == Field::FmPreset ? kFmPresets : entry.field == Field::Tone ? kChannelNumbers : 1;
        for (int i = 0; i < count; ++i) places.push_back({entry.field, i});
    }
    return places;
}

std::string where(const Place& place) {
    return std::string(fieldLabel(place.field)) + " " + std::to_string(place.index);
}

// The fields not set from text: they name table entries or hold many values.
bool setByText(Field field) { return field != Field::Model && field != Field::Band && field != Field::ChannelList; }

TEST(FieldTableRoundTrip, EachFieldTakesItsTextAndLeavesEveryOtherField) {
    const std::vector<Place> places = everyPlace();
    const std::vector<Place> written = [&] {
        // Every preset, and tones at the ends and inside: all 2400 would make a
        // million comparisons for little more.
        std::vector<Place> some;
        for (const Place& p : places)
            if (p.field != Field::Tone || p.index == 0 || p.index == 1 || p.index == 1234 || p.index == kChannelNumbers - 1)
                some.push_back(p);
        return some;
    }();
    const Configuration first = fixtures::distinctConfiguration();
    const Configuration second = fixtures::otherDistinctConfiguration();
    for (const auto& [from, into] : {std::pair{first, second}, std::pair{second, first}}) {
        for (const Place& place : written) {
            SCOPED_TRACE(where(place));
            const FieldEntry& entry = fieldEntry(place.field);
            ASSERT_EQ(entry.field, place.field) << "the table is indexed by its field";
            const std::string text = entry.valueText(from, place.index);
            ASSERT_NE(text, entry.valueText(into, place.index)) << "the two configurations differ here";
            Configuration result = into;
            const bool set = entry.setFromText(result, place.index, text);
            EXPECT_EQ(set, setByText(place.field));
            if (set) {
                EXPECT_EQ(entry.valueText(result, place.index), text);
            } else {
                EXPECT_EQ(result, into) << "a refused text changes nothing";
            }
            for (const Place& other : places) {
                if (other.field == place.field && other.index == place.index) continue;
                EXPECT_EQ(fieldValueText(other.field, result, other.index), fieldValueText(other.field, into, other.index))
                    << where(other) << " changed";
            }
        }
    }
}

TEST(FieldTableRoundTrip, ASwitchReadsOnlyYesAndNo) {
    for (const Field field : {Field::BatterySave, Field::LedBacklight}) {
        for (const char* text : {"yes", "ON", "1", "", "YES "}) {
            Configuration c = fixtures::distinctConfiguration();
            EXPECT_FALSE(fieldEntry(field).setFromText(c, 0, text)) << fieldLabel(field) << " \"" << text << "\"";
            EXPECT_EQ(c, fixtures::distinctConfiguration());
        }
    }
}

}  // namespace
}  // namespace qzt
