// Atomic replacement through a locked temporary file beside the target, and the removal of the
// temporary files that killed writers leave behind.
#include "engine/platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTempMarker = ".lftmp.";
constexpr std::size_t kRandomDigits = 16;
// Room for the marker and the digits within a file name of 255 bytes.
constexpr std::size_t kNameKept = 200;

std::string errnoText() {
    return std::strerror(errno);
}

std::uint64_t randomBits() {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) == static_cast<ssize_t>(sizeof bits)) return bits;
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

std::string tempPrefix(const std::string& name) {
    return "." + name.substr(0, kNameKept) + std::string(kTempMarker);
}

bool isHex(std::string_view text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// ".<name>.lftmp.<16 hex>": ours, whatever the target's name.
bool isTempName(std::string_view name) {
    if (name.size() < 1 + kTempMarker.size() + kRandomDigits || name.front() != '.') return false;
    const auto marker = name.size() - kRandomDigits - kTempMarker.size();
    return name.substr(marker, kTempMarker.size()) == kTempMarker &&
           isHex(name.substr(name.size() - kRandomDigits));
}

bool isTempNameOf(std::string_view name, const std::string& prefix) {
    return name.size() == prefix.size() + kRandomDigits && name.starts_with(prefix) &&
           isHex(name.substr(prefix.size()));
}

// The earlier writer named its file "<target>.tmp<up to 6 digits>". Only taken as ours when the
// target itself is there beside it.
std::string legacyTarget(std::string_view name) {
    const auto at = name.rfind(".tmp");
    if (at == std::string_view::npos || at == 0) return {};
    const auto digits = name.substr(at + 4);
    if (digits.empty() || digits.size() > 6) return {};
    for (char c : digits)
        if (c < '0' || c > '9') return {};
    return std::string(name.substr(0, at));
}

bool isRegularFileAt(int dirFd, const char* name) {
    struct stat st {};
    return ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// Removes `name` unless a live writer holds its lock. The lock is held across the unlink, so a
// writer that opened the same file meanwhile sees that its file went and starts over.
bool removeUnlessHeld(int dirFd, const char* name) {
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    bool removed = false;
    struct stat st {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        removed = ::unlinkat(dirFd, name, 0) == 0;
    ::close(fd);
    return removed;
}

template <class Matches>
std::size_t removeMatching(const fs::path& directory, Matches&& matches) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return 0;
    const int dirFd = ::dirfd(dir);
    std::size_t removed = 0;
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(dir)) {
        if (matches(dirFd, std::string_view(entry->d_name))) candidates.emplace_back(entry->d_name);
    }
    for (const std::string& name : candidates)
        if (removeUnlessHeld(dirFd, name.c_str())) ++removed;
    ::closedir(dir);
    return removed;
}

bool isLeftoverIn(int dirFd, std::string_view name) {
    if (isTempName(name)) return isRegularFileAt(dirFd, std::string(name).c_str());
    const std::string target = legacyTarget(name);
    return !target.empty() && isRegularFileAt(dirFd, std::string(name).c_str()) &&
           isRegularFileAt(dirFd, target.c_str());
}

std::size_t removeLeftoversOf(const fs::path& target) {
    const std::string name = target.filename().string();
    const std::string prefix = tempPrefix(name);
    const std::string legacy = name + ".tmp";
    fs::path directory = target.parent_path();
    if (directory.empty()) directory = ".";
    return removeMatching(directory, [&](int dirFd, std::string_view entry) {
        if (isTempNameOf(entry, prefix)) return true;
        return entry.starts_with(legacy) && legacyTarget(entry) == name &&
               isRegularFileAt(dirFd, std::string(entry).c_str());
    });
}

bool syncDirectory(const fs::path& directory) {
    const int fd =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

/// `folder` and those above it that do not exist yet, deepest first.
std::vector<fs::path> missingFolders(const fs::path& folder) {
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path at = folder; !at.empty() && !fs::exists(fs::symlink_status(at, ec));
         at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    return missing;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(fs::path path, AtomicWriteOptions options)
    : path_(std::move(path)), options_(options) {
    if (options_.removeLeftovers) removeLeftoversOf(path_);
    const std::string prefix = tempPrefix(path_.filename().string());
    // A new file that may be shared is opened with 0666 so the kernel applies the umask (read
    // back below); it is still empty then. Everything else stays 0600 until commit().
    std::error_code statError;
    const bool shared = !options_.ownerOnly && !fs::exists(path_, statError);
    char digits[kRandomDigits + 1];
    // A leftover remover may take a fresh file before its lock is held: then take another name.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::snprintf(digits, sizeof digits, "%016llx",
                      static_cast<unsigned long long>(randomBits()));
        temp_ = path_.parent_path() / (prefix + digits);
        const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
        fd_ = ::open(temp_.c_str(), flags, shared ? 0666 : 0600);
        if (fd_ < 0 && errno == ENOENT && path_.has_parent_path()) {
            // The folder is made only when missing: bulk writers fill folders they made already.
            std::vector<fs::path> missing = missingFolders(path_.parent_path());
            std::error_code ec;
            fs::create_directories(path_.parent_path(), ec);
            if (!ec) createdFolders_.insert(createdFolders_.end(), missing.begin(), missing.end());
            fd_ = ::open(temp_.c_str(), flags, shared ? 0666 : 0600);
        }
        if (fd_ < 0) {
            if (errno == EEXIST) continue;
            fail("cannot create " + temp_.string());
            return;
        }
        // A leftover remover that took the file before the lock was held has unlinked it.
        struct stat opened {};
        if (::flock(fd_, LOCK_EX) == 0 && ::fstat(fd_, &opened) == 0 && opened.st_nlink > 0) {
            createdMode_ = opened.st_mode & 07777;
            newFileMode_ = shared ? createdMode_ : 0600;
            return;
        }
        ::close(fd_);
        fd_ = -1;
    }
    error_ = "cannot create a temporary file beside " + path_.string();
}

AtomicFileWriter::~AtomicFileWriter() {
    abandon();
}

bool AtomicFileWriter::fail(const std::string& what) {
    error_ = what + ": " + errnoText();
    abandon();
    return false;
}

void AtomicFileWriter::abandon() noexcept {
    if (fd_ >= 0) {
        ::unlink(temp_.c_str());
        ::close(fd_);
        fd_ = -1;
    }
    // The folders made for a file that never came, deepest first; one that holds anything now
    // (another writer's file) stays, and so do the folders above it.
    for (const fs::path& folder : createdFolders_)
        if (::rmdir(folder.c_str()) != 0) break;
    createdFolders_.clear();
}

bool AtomicFileWriter::write(const void* data, std::size_t size) {
    if (fd_ < 0) {
        if (error_.empty()) error_ = "not open: " + path_.string();
        return false;
    }
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, at, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write " + temp_.string());
        }
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::commit() {
    if (fd_ < 0) {
        if (error_.empty()) error_ = "not open: " + path_.string();
        return false;
    }
    // The target's permissions carry over; a new file gets what open() would have given it.
    struct stat target {};
    const bool replaces = ::stat(path_.c_str(), &target) == 0;
    const unsigned mode = replaces ? (target.st_mode & 07777) : newFileMode_;
    if (mode != createdMode_ && ::fchmod(fd_, static_cast<mode_t>(mode)) != 0)
        return fail("cannot set the permissions of " + temp_.string());
    if (options_.durable && ::fsync(fd_) != 0) return fail("cannot flush " + temp_.string());
    if (!options_.durable && replaces && S_ISREG(target.st_mode) && exchangeWithTarget()) {
        ::close(fd_);
        fd_ = -1;
        return true;
    }
    if (::rename(temp_.c_str(), path_.c_str()) != 0)
        return fail("cannot replace " + path_.string());
    // Renamed: closing now releases the lock on what is the target from here on, and the
    // folders made for it hold it.
    ::close(fd_);
    fd_ = -1;
    createdFolders_.clear();
    if (options_.durable && !syncDirectory(path_.parent_path())) {
        error_ = "cannot flush the folder of " + path_.string() + ": " + errnoText();
        return false;
    }
    return true;
}

// ext4 answers a rename over an existing file by allocating the new file's blocks at once (so
// that programs which never flush do not find empty files after a power cut), which makes a
// bulk writer several times slower. Swapping the two names is just as atomic, then the old
// content goes with the temporary name. Where the file system cannot swap, false: rename.
bool AtomicFileWriter::exchangeWithTarget() noexcept {
    if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, path_.c_str(), RENAME_EXCHANGE) != 0)
        return false;
    ::unlink(temp_.c_str());  // the old content; left over it would go with the next write
    return true;
}

Result<void> writeFileAtomically(const fs::path& path, std::string_view bytes,
                                 const AtomicWriteOptions& options) {
    AtomicFileWriter writer(path, options);
    if (writer.write(bytes.data(), bytes.size()) && writer.commit()) return {};
    return Failure{writer.error()};
}

std::size_t removeTemporaryLeftovers(const fs::path& directory, bool recursive) {
    std::size_t removed = removeMatching(directory, isLeftoverIn);
    if (!recursive) return removed;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError) && !it->is_symlink(typeError))
            removed += removeMatching(it->path(), isLeftoverIn);
    }
    return removed;
}

}  // namespace engine
