#include "sim/port_link.h"

#include <system_error>

namespace qzt::sim {

namespace fs = std::filesystem;

namespace {

bool isPseudoTerminal(const fs::path& path) { return path.string().rfind("/dev/pts/", 0) == 0; }

}  // namespace

PortLinkResult linkPortDevice(const fs::path& linkPath, const fs::path& target) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(linkPath, ec);
    bool replacing = false;
    if (fs::exists(status)) {
        if (!fs::is_symlink(status))
            return {false, linkPath.string() + " exists and is not a link; not touching it"};
        const fs::path current = fs::read_symlink(linkPath, ec);
        if (!ec && fs::exists(current, ec) && !isPseudoTerminal(current))
            return {false, linkPath.string() + " already points to " + current.string() + "; not touching it"};
        replacing = true;
    }

    // Made beside it and renamed over it, so the name never points nowhere.
    fs::path fresh = linkPath;
    fresh += ".new";
    fs::remove(fresh, ec);
    fs::create_symlink(target, fresh, ec);
    if (ec) return {false, "cannot create " + fresh.string() + ": " + ec.message()};
    fs::rename(fresh, linkPath, ec);
    if (ec) {
        fs::remove(fresh, ec);
        return {false, "cannot rename to " + linkPath.string() + ": " + ec.message()};
    }
    return {true, (replacing ? "replaced " : "created ") + linkPath.string() + " -> " + target.string()};
}

bool removePortLink(const fs::path& linkPath, const fs::path& target) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(linkPath, ec))) return false;
    if (fs::read_symlink(linkPath, ec) != target || ec) return false;
    return fs::remove(linkPath, ec);
}

}  // namespace qzt::sim
