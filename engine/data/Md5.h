// MD5 digests of bytes given piece by piece.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

/// One MD5 digest, fed in pieces: the bytes of a file as they are read, or of a download as it
/// streams in. The text is 32 upper-case hexadecimal digits. One object per digest; an object is
/// not shared between threads (any number of them may run on different threads).
///
/// Failure: OpenSSL refusing to start or update a digest throws engine::Error.
///
/// \code
///   engine::Md5 md5;
///   while (std::size_t n = read(buffer, sizeof buffer)) md5.update(buffer, n);
///   std::string digest = md5.hexDigest();   // "9E107D9D372BB6826BD81D3542A419D6"
/// \endcode
class Md5 {
public:
    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    /// Adds the next `size` bytes at `data` to the digest (none when `size` is 0).
    void update(const void* data, std::size_t size);
    /// The digest of everything given so far. Ends the digest: update() must not follow.
    [[nodiscard]] std::string hexDigest();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace engine
