// Which folder may include which: the layers of the program. The core's
// folders depend on one another in one direction only (link/ on image/, never
// the reverse), the toolkit binding (ui/) never on the windows (app/), and
// nothing on a front end. A new direction is a decision taken here, in the
// table, not one slipped into a file. The parts of a window never include the
// window they make up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string path;                     // the folder, from the top of the sources
    std::vector<std::string> mayInclude;  // besides itself
};

// Keyed by the first part of an include's path ("link" for "link/port.h").
const std::map<std::string, Layer>& layers() {
    static const std::map<std::string, Layer> table = {
        {"image", {"src/core/image", {}}},
        {"files", {"src/core/files", {"image"}}},
        {"link", {"src/core/link", {"files", "image"}}},
        {"firmware", {"src/core/firmware", {"files", "image", "link"}}},
        {"factory", {"src/core/factory", {"image", "link"}}},
        {"plan", {"src/core/plan", {"files", "image"}}},
        {"history", {"src/core/history", {"files", "image"}}},
        {"operations", {"src/core/operations", {"files", "firmware", "image", "link"}}},
        {"serial", {"src/serial", {"link"}}},
        {"ui", {"src/ui", {}}},
        {"app", {"src/app", {"factory", "files", "firmware", "history", "image", "link", "operations", "plan", "serial", "ui"}}},
        {"cli", {"cli", {"factory", "files", "firmware", "history", "image", "link", "operations", "plan", "serial"}}},
        {"sim", {"sim", {"files", "image", "link"}}},
        {"tools", {"tools", {"files", "firmware"}}},
    };
    return table;
}

// The folders whose files the table must place: each of src/core/, src/ and
// the front ends' own.
const char* const kScannedFolders[] = {"src", "cli", "sim", "tools"};

bool isSource(const fs::path& file) {
    const std::string extension = file.extension().string();
    return extension == ".h" || extension == ".cpp";
}

// The layer a file belongs to, or an empty name when the table has none.
std::string layerOf(const std::string& relative) {
    for (const auto& [name, layer] : layers()) {
        if (relative.compare(0, layer.path.size() + 1, layer.path + "/") == 0) return name;
    }
    return {};
}

// A window made of parts: its parts sit in the window's folder beside the
// window's own files, and are given what they need, never the window itself.
struct AssembledWindow {
    std::string folder;  // "src/app/main_window/"
    std::string header;  // as included: "app/main_window/main_window.h"
    std::string ownFiles;  // the window's own files start so: "main_window"
};
const AssembledWindow kAssembledWindows[] = {
    {"src/app/main_window/", "app/main_window/main_window.h", "main_window"},
};

// Why a part may not include this, or empty.
std::string partReachingItsWindow(const std::string& relative, const std::string& included) {
    for (const AssembledWindow& window : kAssembledWindows) {
        if (relative.compare(0, window.folder.size(), window.folder) != 0 || included != window.header) continue;
        if (relative.compare(window.folder.size(), window.ownFiles.size(), window.ownFiles) == 0) continue;
        return "a part may not include its window (\"" + included + "\")";
    }
    return {};
}

bool allowed(const std::string& from, const std::string& to) {
    if (from == to) return true;
    const std::vector<std::string>& targets = layers().at(from).mayInclude;
    return std::find(targets.begin(), targets.end(), to) != targets.end();
}

// "file:line: ..." for each include that runs against the table, and for
// each file in a folder the table does not know.
std::vector<std::string> strayIncludes(const fs::path& root) {
    static const std::regex quotedInclude(R"re(^\s*#\s*include\s*"([^"]*)")re");
    std::vector<std::string> found;
    for (const char* folder : kScannedFolders) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || !isSource(entry.path())) continue;
            const std::string relative = entry.path().lexically_relative(root).generic_string();
            const std::string from = layerOf(relative);
            if (from.empty()) {
                found.push_back(relative + ": in a folder with no row in the table of layers");
                continue;
            }
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, quotedInclude)) continue;
                const std::string included = match[1].str();
                const std::string where = relative + ":" + std::to_string(number) + ": ";
                const std::size_t slash = included.find('/');
                const std::string to = slash == std::string::npos ? std::string() : included.substr(0, slash);
                if (layers().count(to) == 0) {
                    found.push_back(where + "\"" + included + "\" names no folder of the table");
                } else if (!allowed(from, to)) {
                    found.push_back(where + from + " may not include " + to + " (\"" + included + "\")");
                } else if (const std::string why = partReachingItsWindow(relative, included); !why.empty()) {
                    found.push_back(where + why);
                }
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(IncludeDirections, EveryIncludeFollowsTheLayers) {
    const fs::path root(QZT_SOURCE_DIR);
    for (const auto& [name, layer] : layers()) EXPECT_TRUE(fs::is_directory(root / layer.path)) << layer.path;
    for (const std::string& stray : strayIncludes(root)) ADD_FAILURE() << stray;
}

TEST(IncludeDirections, NamesEachIncludeAgainstTheTable) {
    const fs::path root = fs::temp_directory_path() / "varnell-include-directions";
    fs::remove_all(root);
    const auto write = [&](const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    };
    write("src/core/link/packets.cpp", "#include \"link/port.h\"\n#include \"image/scanner_image.h\"\n");
    write("src/core/image/cells.cpp", "#include <vector>\n// #include \"link/port.h\"\n  #  include \"link/port.h\"\n");
    write("src/ui/dialogs.h", "#pragma once\n#include \"ui/other.h\"\n#include \"app/words.h\"\n");
    write("src/app/window.cpp", "#include \"ui/dialogs.h\"\n#include \"serial/port.h\"\n#include \"cli/main.h\"\n");
    write("src/core/newer/thing.h", "#include \"image/scanner_image.h\"\n");
    write("cli/main.cpp", "#include \"local.h\"\n");
    write("sim/notes.txt", "#include \"app/window.h\"\n");
    write("src/app/main_window/settings_panel.cpp", "#include \"app/main_window/main_window.h\"\n");
    write("src/app/main_window/main_window_handlers.cpp", "#include \"app/main_window/main_window.h\"\n");

    const std::vector<std::string> found = strayIncludes(root);
    fs::remove_all(root);
    const std::vector<std::string> expected = {
        "cli/main.cpp:1: \"local.h\" names no folder of the table",
        "src/app/main_window/settings_panel.cpp:1: a part may not include its window "
        "(\"app/main_window/main_window.h\")",
        "src/app/window.cpp:3: app may not include cli (\"cli/main.h\")",
        "src/core/image/cells.cpp:3: image may not include link (\"link/port.h\")",
        "src/core/newer/thing.h: in a folder with no row in the table of layers",
        "src/ui/dialogs.h:3: ui may not include app (\"app/words.h\")",
    };
    EXPECT_EQ(found, expected);
}

}  // namespace
