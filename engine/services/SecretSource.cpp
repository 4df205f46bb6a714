/*
 * Looks for a secret in the environment first and only then in a file, which is opened, checked
 * through its descriptor and read into a string. A failed check or system call ends in a failure
 * that gives the path and the reason, not the contents. With neither source given, the result is
 * an empty string that counts as success.
 */
#include "engine/services/SecretSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// A secret is a password or a key; anything this large is not one.
constexpr off_t kLargestSecret = 64 * 1024;

// Closes the descriptor on each return path of readSecretFile(). Copying is deleted because two
// owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    [[nodiscard]] int get() const noexcept { return fd_; }

private:
    int fd_;
};

Failure fail(const std::filesystem::path& file, const std::string& why) {
    return {"secret file " + file.string() + ": " + why};
}

Result<std::string> readSecretFile(const std::filesystem::path& file) {
    // The checks are made on the opened file, so the file cannot be swapped between check and read.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return fail(file, std::strerror(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return fail(file, std::strerror(errno));
    // A FIFO can get this far because O_NONBLOCK lets its open() return without waiting for a
    // writer.
    if (!S_ISREG(info.st_mode)) return fail(file, "not a regular file");
    if (info.st_uid != ::geteuid()) return fail(file, "not owned by the user running the app");
    // Mode 0640 leaves 0040 under this mask and is refused; 0600 leaves 0 and passes.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return fail(file, "group or others have access to it; allow its owner only (chmod 600)");
    if (info.st_size > kLargestSecret) return fail(file, "too large for a secret");

    std::string value(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    // read() may deliver fewer bytes than asked or be interrupted by a signal, so it is repeated
    // until the size from fstat() is reached or the file ends early.
    while (got < value.size()) {
        ssize_t n = ::read(fd.get(), value.data() + got, value.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(file, std::strerror(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    value.resize(got);
    // "key\r\n" becomes "key", while "key\n\n" keeps its first line break.
    if (!value.empty() && value.back() == '\n') value.pop_back();
    if (!value.empty() && value.back() == '\r') value.pop_back();
    return value;
}

}  // namespace

Result<std::string> readSecret(const char* variable, const std::filesystem::path& file) {
    if (variable != nullptr) {
        const char* fromEnvironment = std::getenv(variable);
        if (fromEnvironment != nullptr && *fromEnvironment != '\0')
            return std::string(fromEnvironment);
    }
    if (file.empty()) return std::string();
    return readSecretFile(file);
}

}  // namespace engine
