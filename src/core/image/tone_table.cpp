/*
 * Holds the scanner's tone table and maps between tone codes and texts. The table is built once on
 * first use and then shared; its index is the stored tone code. Code 0 is carrier, followed by the
 * CTCSS tones right-aligned in five characters, then the DCS codes. toneCodeFor matches the
 * table's exact spelling, blanks included, and toneName strips those blanks for display.
 */
#include "image/tone_table.h"

namespace qzt {

namespace {
ToneTable buildToneTable() {
    // The list must hold kToneCount texts in code order. A shorter list would leave empty strings
    // at the end of the array, and moving an entry changes the code it is stored as.
    return {
        "carrier",
        // CTCSS, codes 01..26h
        " 67.0", " 71.9", " 74.4", " 77.0", " 79.7", " 82.5", " 85.4", " 88.5", " 91.5",
        " 94.8", " 97.4", "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0",
        "127.3", "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "162.2", "167.9",
        "173.8", "179.9", "186.2", "192.8", "203.5", "210.7", "218.1", "225.7", "233.6",
        "241.8", "250.3",
        // DCS, codes 27h..79h
        "D-023", "D-025", "D-026", "D-031", "D-032", "D-043", "D-047", "D-051", "D-054",
        "D-065", "D-071", "D-072", "D-073", "D-074", "D-114", "D-115", "D-116", "D-125",
        "D-131", "D-132", "D-134", "D-143", "D-152", "D-155", "D-156", "D-162", "D-165",
        "D-172", "D-174", "D-205", "D-223", "D-226", "D-243", "D-244", "D-245", "D-251",
        "D-261", "D-263", "D-265", "D-271", "D-306", "D-311", "D-315", "D-331", "D-343",
        "D-346", "D-351", "D-364", "D-365", "D-371", "D-411", "D-412", "D-413", "D-423",
        "D-431", "D-432", "D-445", "D-464", "D-465", "D-466", "D-503", "D-506", "D-516",
        "D-532", "D-546", "D-565", "D-606", "D-612", "D-624", "D-627", "D-631", "D-632",
        "D-654", "D-662", "D-664", "D-703", "D-712", "D-723", "D-731", "D-732", "D-734",
        "D-743", "D-754",
    };
}
}  // namespace

const ToneTable& toneTable() {
    // A function-local static is built once, on the first call; the language makes that
    // initialization thread-safe.
    static const ToneTable table = buildToneTable();
    return table;
}

std::string toneName(int code) {
    // Any code outside 0..121 falls back to entry 0, carrier.
    if (code < 0 || code >= kToneCount) code = 0;
    const std::string& text = toneTable()[static_cast<size_t>(code)];
    // Leading blanks are cut, so " 67.0" shows as "67.0"; no entry is all blanks, so
    // find_first_not_of finds a character in each one.
    return text.substr(text.find_first_not_of(' '));
}

int toneCodeFor(const std::string& text) {
    const ToneTable& table = toneTable();
    // A linear search on exact text, so "67.0" without its leading blank gives -1.
    for (int i = 0; i < kToneCount; ++i) {
        if (table[static_cast<size_t>(i)] == text) return i;
    }
    return -1;
}

}  // namespace qzt
