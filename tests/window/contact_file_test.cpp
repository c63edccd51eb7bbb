// contact.txt: three values, quotes, blanks, and numbers in plain form.
#include <gtest/gtest.h>

#include "files/contact_file.h"
#include "support/window_fixture.h"

namespace qzt::testing {
namespace {

// Each content must give exactly three values; with more than three only the first three are kept,
// as the case with five lines shows.
TEST(ContactFile, ReadsThreeValues) {
    const struct {
        const char* content;
        ContactLines expected;
    } cases[] = {
        {"a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"a,b,c", {"a", "b", "c"}},
        {"   a\r\n\tb  \r\n  c", {"a", "b", "c"}},            // blanks around values dropped
        {"\"x, y\",\"\",z", {"x, y", "", "z"}},                // quotes keep commas, may be empty
        {"\"quoted\" tail,b,c", {"quoted", "b", "c"}},         // after the closing quote: dropped
        {"a,,c", {"a", "", "c"}},
        {"a\r\n\r\nb\r\nc", {"a", "b", "c"}},                  // an empty line is no value
        {"a\nb\nc\nd\ne", {"a", "b", "c"}},
        {"0042\r\n-0.500\r\n0042", {"42", "-0.5", "0042"}},   // only lines 1 and 2 are numbers
        {"\"0042\"\r\n1e5\r\nc", {"0042", "1e5", "c"}},       // quoted text stays text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // The assertion stops the case if the content yields no lines at all, before the value is
        // compared.
        const auto lines = parseContacts(c.content);
        ASSERT_TRUE(lines);
        EXPECT_EQ(*lines, c.expected);
    }
}

// Content with fewer than three non-empty values gives no lines, and blank lines alone count as
// none; a missing contact.txt gives no value and an empty error.
TEST(ContactFile, FewerThanThreeValuesAreNoContactLines) {
    for (const char* content : {"", "a", "a\r\nb\r\n", "a,b", "\r\n\r\n\r\n"}) {
        EXPECT_FALSE(parseContacts(content)) << content;
    }
    WorkFolder folder;
    const Result<std::optional<ContactLines>> missing = readContactFile(folder.file("contact.txt"));
    EXPECT_FALSE(missing.value);
    EXPECT_EQ(missing.error, "") << "a missing contact.txt is no error";
}

// A plain number loses leading zeros, a plus sign and trailing zeros, "-0" becomes "0", and text
// that is not a plain number stays exactly as it is.
TEST(ContactFile, GeneralValuesShowNumbersInPlainDecimalForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"007", "7"},   {"0", "0"},     {"-0", "0"},       {"+12", "12"},
        {"1.50", "1.5"}, {".5", "0.5"}, {"10.", "10"},     {"5551234567", "5551234567"},
        {"12a", "12a"}, {"-", "-"},     {"1.2.3", "1.2.3"}, {"", ""},
    };
    for (const auto& [value, shown] : cases) EXPECT_EQ(generalValueText(value), shown) << value;
}

// Only a first value that begins with "Contact" in exactly this case returns false; lower case, a
// shorter prefix or an empty value return true.
TEST(ContactFile, OnlyAFirstLineStartingWithContactKeepsThePicture) {
    EXPECT_FALSE(contactLinesReplacePicture({"Contact us at", "b", "c"}));
    EXPECT_FALSE(contactLinesReplacePicture({"Contact1", "Contact2", "Contact3"}));
    EXPECT_TRUE(contactLinesReplacePicture({"contact us", "b", "c"}));
    EXPECT_TRUE(contactLinesReplacePicture({"Contac", "b", "c"}));
    EXPECT_TRUE(contactLinesReplacePicture({"", "b", "c"}));
}

}  // namespace
}  // namespace qzt::testing
