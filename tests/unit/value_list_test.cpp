// The value splitter under Config.ini and contact.txt: where the two files'
// rules part, which is only at a double quote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/value_list.h"

namespace qzt {
namespace {

// A value as the rows write it: quoted ones in brackets.
std::vector<std::string> shown(const std::vector<ListedValue>& values) {
    std::vector<std::string> texts;
    for (const ListedValue& value : values) texts.push_back(value.quoted ? "[" + value.text + "]" : value.text);
    return texts;
}

TEST(FirstValues, AQuoteOpensAValueOnlyWhenQuotesAreOn) {
    const struct {
        const char* content;
        std::vector<std::string> plain;
        std::vector<std::string> quoted;
    } rows[] = {
        {"\"1,2\",3", {"\"1", "2\"", "3"}, {"[1,2]", "3"}},
        {"\" a \" b,c", {"\" a \" b", "c"}, {"[ a ]", "c"}},
        {"\"open\r\nx", {"\"open", "x"}, {"[open]", "x"}},    // a quote ends at the line end
        {"x\"y\",z", {"x\"y\"", "z"}, {"x\"y\"", "z"}},       // only an opening quote counts
        {"\"\",,\"\"", {"\"\"", "", "\"\""}, {"[]", "", "[]"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.content);
        EXPECT_EQ(shown(firstValues(row.content, 3)), row.plain);
        EXPECT_EQ(shown(firstValues(row.content, 3, {.quotes = true})), row.quoted);
    }
}

}  // namespace
}  // namespace qzt
