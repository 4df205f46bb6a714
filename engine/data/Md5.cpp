#include "engine/data/Md5.h"

#include <array>

// The digest functions of OpenSSL's md5.h, deprecated in 3.0 in favour of EVP, are the same code
// without the library's start-up: EVP's first digest loads the providers and the system's
// openssl.cnf, which is most of what a short command (`lframe md5`) would spend.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

#include "engine/log/Error.h"

namespace engine {

struct Md5::Context {
    MD5_CTX md5{};
};

Md5::Md5() : context_(std::make_unique<Context>()) {
    if (MD5_Init(&context_->md5) != 1) throw Error("MD5 digest could not be started");
}

Md5::~Md5() = default;

void Md5::update(const void* data, std::size_t size) {
    if (size != 0 && MD5_Update(&context_->md5, data, size) != 1) throw Error("MD5 update failed");
}

std::string Md5::hexDigest() {
    std::array<unsigned char, MD5_DIGEST_LENGTH> digest{};
    if (MD5_Final(digest.data(), &context_->md5) != 1) throw Error("MD5 final failed");
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(digest.size() * 2);
    for (unsigned char byte : digest) {
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    }
    return text;
}

}  // namespace engine
