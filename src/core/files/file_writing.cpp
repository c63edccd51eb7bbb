#include "files/file_writing.h"

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#include "files/file_reading.h"

#ifdef _WIN32
#include <fstream>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qzt {

namespace fs = std::filesystem;

namespace {

// ".varnell-" + six letters or digits + ".tmp": short, so a target name of
// any legal length leaves room for it, and the same for every target.
constexpr std::string_view kTemporaryPrefix = ".varnell-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTemporaryRandom = 6;
constexpr char kNameCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string reason(int error) { return std::generic_category().message(error); }

FileResult failed(const char* what, const fs::path& path, int error) {
    return FileResult::failure(std::string(what) + " " + quotedPath(path) + ": " + reason(error));
}

std::string temporaryName() {
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kNameCharacters - 2);
    std::string name(kTemporaryPrefix);
    for (std::size_t i = 0; i < kTemporaryRandom; ++i) name += kNameCharacters[pick(random)];
    name += kTemporarySuffix;
    return name;
}

fs::path folderOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

}  // namespace

bool isWriterTemporaryName(std::string_view name) {
    if (name.size() != kTemporaryPrefix.size() + kTemporaryRandom + kTemporarySuffix.size()) return false;
    if (name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix) return false;
    if (name.substr(name.size() - kTemporarySuffix.size()) != kTemporarySuffix) return false;
    const std::string_view random = name.substr(kTemporaryPrefix.size(), kTemporaryRandom);
    return random.find_first_not_of(kNameCharacters) == std::string_view::npos;
}

#ifdef _WIN32

// Without links, modes or locks to keep: a temporary file renamed over the target.
FileResult replaceFileContents(const fs::path& path, std::string_view contents) {
    const fs::path temporary = folderOf(path) / temporaryName();
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return failed("Cannot create", path, errno);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return failed("Cannot write", path, errno);
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return FileResult::failure("Cannot replace " + quotedPath(path) + ": " + ec.message());
    }
    return {};
}

FileResult checkReplaceable(const fs::path&) { return {}; }

bool sameFile(const fs::path& first, const fs::path& second) {
    std::error_code ec;
    if (fs::equivalent(first, second, ec)) return true;
    return fs::weakly_canonical(first, ec) == fs::weakly_canonical(second, ec);
}

#else

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closes now and tells whether the close went well.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

// The file a path names once its links are followed; the path itself when
// it is no link or names nothing yet (a link may point to a file to be made).
bool followLinks(fs::path path, fs::path& target, int& error) {
    constexpr int kMaxLinks = 40;
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                error = errno;
                return false;
            }
            target = path;
            return true;
        }
        if (!S_ISLNK(info.st_mode)) {
            target = path;
            return true;
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) {
            error = ec.value();
            return false;
        }
        path = next.is_absolute() ? next : folderOf(path) / next;
    }
    error = ELOOP;
    return false;
}

// A file of our pattern that no writer holds is what a killed writer left.
// Its writer held a lock on it from the moment it was made to the rename.
void removeStaleTemporaries(const fs::path& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isWriterTemporaryName(entry->d_name)) continue;
        const fs::path candidate = folder / entry->d_name;
        Descriptor file(::open(candidate.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
        struct stat opened {};
        if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a writer is at work
        struct stat named {};
        if (::lstat(candidate.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino) {
            ::unlink(candidate.c_str());
        }
    }
    ::closedir(listing);
}

// A new temporary file in the folder, locked so no other writer takes it
// for stale. Mode 0666 lets the umask decide, as for any new file.
bool createTemporary(const fs::path& folder, Descriptor& file, fs::path& temporary, int& error) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temporary = folder / temporaryName();
        file.reset(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
        if (file.get() < 0) {
            error = errno;
            if (error == EEXIST || error == EINTR) continue;
            return false;
        }
        struct stat info {};
        // Another writer's clean-up may have taken the file between its making
        // and the lock: then it is no longer in the folder, and we start over.
        if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(file.get(), &info) == 0 && info.st_nlink > 0)
            return true;
        file.reset();
    }
    error = EEXIST;
    return false;
}

void syncFolder(const fs::path& folder) {
    Descriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.get() >= 0) ::fsync(handle.get());
}

// No temporary file is possible: the only way left, as QSaveFile takes it.
FileResult writeInPlace(int fd, const fs::path& path, std::string_view contents) {
    if (!writeAll(fd, contents, 0) || ::ftruncate(fd, static_cast<off_t>(contents.size())) != 0 ||
        ::fsync(fd) != 0) {
        return failed("Cannot write", path, errno);
    }
    return {};
}

}  // namespace

namespace {

// What a write of path would replace: the file behind its links, whether it
// exists (with its status), and the file opened for writing when it does.
struct WriteTarget {
    fs::path target;
    struct stat existing {};
    bool exists = false;
    Descriptor inPlace;
};

FileResult findWriteTarget(const fs::path& path, WriteTarget& found) {
    int error = 0;
    if (!followLinks(path, found.target, error)) return failed("Cannot write", path, error);
    found.exists = ::stat(found.target.c_str(), &found.existing) == 0;
    if (!found.exists && errno != ENOENT) return failed("Cannot write", path, errno);
    if (found.exists && !S_ISREG(found.existing.st_mode)) {
        return FileResult::failure("Cannot replace " + quotedPath(path) + ": " +
                                   (S_ISDIR(found.existing.st_mode) ? "it is a folder" : "it is not a regular file") +
                                   ", and only a regular file is replaced.");
    }
    // Opening the file for writing asks the system whether the user may
    // change it, and gives its own reason when not.
    if (found.exists) {
        found.inPlace.reset(::open(found.target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (found.inPlace.get() < 0) return failed("Cannot write", path, errno);
    }
    return {};
}

}  // namespace

FileResult replaceFileContents(const fs::path& path, std::string_view contents) {
    WriteTarget found;
    if (FileResult checked = findWriteTarget(path, found); !checked.ok) return checked;
    const fs::path& target = found.target;
    const struct stat& existing = found.existing;
    const bool exists = found.exists;
    Descriptor& inPlace = found.inPlace;
    int error = 0;

    const fs::path folder = folderOf(target);
    removeStaleTemporaries(folder);
    Descriptor file;
    fs::path temporary;
    if (!createTemporary(folder, file, temporary, error)) {
        // Only a folder that refuses new files is got round; on a full disk
        // an in-place write could leave half a file.
        const bool folderRefuses = error == EACCES || error == EPERM;
        if (exists && folderRefuses) return writeInPlace(inPlace.get(), path, contents);
        return failed("Cannot create", path, error);
    }
    inPlace.reset();

    // The target stays as it was; only the temporary file goes.
    auto fail = [&](const char* what, int why) {
        ::unlink(temporary.c_str());
        return failed(what, path, why);
    };
    if (!writeAll(file.get(), contents, 0)) return fail("Cannot write", errno);
    if (exists) {
        // The owner may differ when an administrator saves. Only root can
        // hand the file back; anyone else's copy stays theirs.
        if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
            if (::fchown(file.get(), existing.st_uid, existing.st_gid) != 0) {
            }
        }
        if (::fchmod(file.get(), existing.st_mode & 07777) != 0) return fail("Cannot write", errno);
    }
    // The rename must not publish a file whose contents are still in flight.
    if (::fsync(file.get()) != 0) return fail("Cannot write", errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("Cannot replace", errno);
    file.close();  // releases the lock only now that the name is gone
    syncFolder(folder);
    return {};
}

FileResult checkReplaceable(const fs::path& path) {
    WriteTarget found;
    if (FileResult checked = findWriteTarget(path, found); !checked.ok) return checked;
    const fs::path& target = found.target;
    const bool exists = found.exists;
    int error = 0;
    const fs::path folder = folderOf(target);
    Descriptor file;
    fs::path temporary;
    if (!createTemporary(folder, file, temporary, error)) {
        const bool folderRefuses = error == EACCES || error == EPERM;
        if (exists && folderRefuses) return {};
        return failed("Cannot create", path, error);
    }
    ::unlink(temporary.c_str());
    return {};
}

namespace {

struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    fs::path place;  // where a file not made yet would be
};

Identity identify(const fs::path& path) {
    Identity identity;
    fs::path target;
    int error = 0;
    if (!followLinks(path, target, error)) target = path;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        identity.exists = true;
        identity.device = info.st_dev;
        identity.inode = info.st_ino;
        return identity;
    }
    std::error_code ec;
    identity.place = fs::weakly_canonical(fs::absolute(target, ec), ec).lexically_normal();
    return identity;
}

}  // namespace

bool sameFile(const fs::path& first, const fs::path& second) {
    const Identity a = identify(first);
    const Identity b = identify(second);
    if (a.exists != b.exists) return false;
    if (a.exists) return a.device == b.device && a.inode == b.inode;
    return !a.place.empty() && a.place == b.place;
}

#endif

}  // namespace qzt
