// Every parameterised test names its cases: a failing case then says which
// case it is, instead of "/3" and a dump of the parameter's bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The key ends with the opening parenthesis, so the argument scan starts just past it at depth 1;
// sizeof counts the terminating null, hence the minus one.
constexpr char kInstantiation[] = "INSTANTIATE_TEST_SUITE_P(";

// The arguments of each instantiation in the text, split at the commas that
// are not inside brackets, strings, characters or line comments.
std::vector<std::vector<std::string>> instantiationsIn(const std::string& text) {
    std::vector<std::vector<std::string>> found;
    for (std::size_t at = text.find(kInstantiation); at != std::string::npos;
         at = text.find(kInstantiation, at + 1)) {
        // Starts with one empty argument and opens another at each top-level comma, so three such
        // commas give four arguments.
        std::vector<std::string> arguments(1);
        // depth counts open brackets, starting at 1 for the instantiation's own parenthesis; quote
        // holds the open quote character inside a literal and 0 outside one.
        int depth = 1;
        char quote = 0;
        for (std::size_t i = at + sizeof kInstantiation - 1; i < text.size() && depth > 0; ++i) {
            const char c = text[i];
            if (quote) {
                arguments.back() += c;
                // The character after a backslash is copied unread, so an escaped quote such as \"
                // does not close the literal.
                if (c == '\\' && i + 1 < text.size())
                    arguments.back() += text[++i];
                else if (c == quote)
                    quote = 0;
                continue;
            }
            if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
                // Jumps to the newline, and the loop's ++i steps past it; if the text has no
                // newline, the scan of this instantiation stops.
                i = text.find('\n', i);  // a comment, apostrophes and all
                if (i == std::string::npos) break;
                continue;
            }
            if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '(' || c == '{' || c == '[') {
                ++depth;
            } else if (c == ')' || c == '}' || c == ']') {
                // The bracket that brings depth back to zero closes the instantiation and is not
                // added to the last argument.
                if (--depth == 0) break;
            } else if (c == ',' && depth == 1) {
                arguments.emplace_back();
                continue;
            }
            arguments.back() += c;
        }
        // An instantiation cut off by the end of the text is still recorded with the arguments
        // gathered so far.
        found.push_back(arguments);
    }
    return found;
}

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

TEST(ReadableTestNames, EveryInstantiationHasANameGenerator) {
    const fs::path source(QZT_SOURCE_DIR);
    int instantiations = 0;
    for (const char* folder : {"tests", "bench", "fuzz"}) {
        if (!fs::exists(source / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
            // Skipped because its own test text holds instantiations, one of them with only three
            // arguments.
            if (entry.path().filename() == "readable_test_names_test.cpp") continue;
            for (const auto& arguments : instantiationsIn(contentOf(entry.path()))) {
                ++instantiations;
                // The fourth argument is the name generator; arguments.at(1) is the suite's name.
                EXPECT_GE(arguments.size(), 4u)
                    << entry.path().lexically_relative(source) << ": " << arguments.at(1)
                    << " has no name generator";
            }
        }
    }
    // Fails the test if the scan found no instantiation at all, since every check would then pass
    // unexamined.
    EXPECT_GT(instantiations, 0);
}

TEST(ReadableTestNames, CountsOnlyTheTopLevelArguments) {
    const auto found = instantiationsIn(
        "INSTANTIATE_TEST_SUITE_P(A, B, ::testing::Values(Case{\"x, (y\", 1}, Case{'(', 2}));\n"
        "INSTANTIATE_TEST_SUITE_P(C, D, ::testing::Values(1, 2),  // the radio's reply, (\n"
        "                         [](const auto& i) { return f(i, 2); });");
    // In the first text, the comma and parenthesis inside "x, (y" and the '(' character give A, B
    // and Values(...), so 3. In the second, the comment's apostrophe and "(" are skipped and the
    // lambda's inner comma sits at depth 2, so 4.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].size(), 3u);
    EXPECT_EQ(found[1].size(), 4u);
}

}  // namespace
