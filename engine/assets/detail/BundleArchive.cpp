#include "engine/assets/detail/BundleArchive.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstring>

#include "engine/data/Crc32.h"

namespace engine::detail {
namespace {

std::uint32_t le16(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}
std::uint32_t le32(const unsigned char* p) {
    return le16(p) | le16(p + 2) << 16;
}

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kDirectorySignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kDirectorySize = 46;
constexpr std::size_t kLocalSize = 30;
// Deflate makes at most about 1032 bytes of each byte it reads; a larger claim is damage.
constexpr std::uint64_t kMaxInflation = 1032;
// A local header offset that only the zip64 extra field holds.
constexpr std::uint64_t kZip64 = ~std::uint64_t{0};

/// An entry opened with libzip, closed whatever happens.
struct OpenEntry {
    zip_file_t* file;
    ~OpenEntry() {
        if (file != nullptr) zip_fclose(file);
    }
};

/// Reads exactly `size` bytes through libzip, and checks that the entry ends there (which is
/// when libzip tests the checksum).
bool readAll(zip_file_t* file, unsigned char* to, zip_uint64_t size) {
    zip_uint64_t done = 0;
    while (done < size) {
        const zip_int64_t n = zip_fread(file, to + done, size - done);
        if (n <= 0) return false;
        done += static_cast<zip_uint64_t>(n);
    }
    char probe = 0;
    return zip_fread(file, &probe, 1) == 0;
}

bool preadAll(int fd, std::uint64_t offset, void* to, std::size_t size) {
    auto* p = static_cast<unsigned char*>(to);
    while (size > 0) {
        const ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

/// The local header offset of every entry, in the central directory's order (libzip's indices);
/// empty when the directory is not the plain kind (zip64, or not what libzip counted), so that
/// every read goes through libzip.
std::vector<std::uint64_t> localHeaders(int fd, std::uint64_t fileSize, zip_uint64_t entries) {
    const std::size_t tail =
        static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kEndSize + 0xFFFF));
    std::vector<unsigned char> end(tail);
    if (tail < kEndSize || !preadAll(fd, fileSize - tail, end.data(), tail)) return {};
    std::size_t at = tail - kEndSize + 1;
    do {
        --at;
    } while (at > 0 && le32(&end[at]) != kEndSignature);
    if (le32(&end[at]) != kEndSignature) return {};
    const std::uint32_t count = le16(&end[at + 10]);
    const std::uint32_t size = le32(&end[at + 12]);
    const std::uint32_t offset = le32(&end[at + 16]);
    if (count == 0xFFFF || size == 0xFFFFFFFF || offset == 0xFFFFFFFF || count != entries ||
        std::uint64_t{offset} + size > fileSize)
        return {};
    std::vector<unsigned char> directory(size);
    if (!preadAll(fd, offset, directory.data(), size)) return {};
    std::vector<std::uint64_t> headers;
    headers.reserve(count);
    std::size_t p = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (size - p < kDirectorySize || le32(&directory[p]) != kDirectorySignature) return {};
        const unsigned char* d = &directory[p];
        const std::uint32_t local = le32(d + 42);
        headers.push_back(local == 0xFFFFFFFF ? kZip64 : local);
        p += kDirectorySize + le16(d + 28) + le16(d + 30) + le16(d + 32);
        if (p > size) return {};
    }
    return headers;
}

}  // namespace

std::unique_ptr<BundleArchive> BundleArchive::open(const std::filesystem::path& path,
                                                   std::string& error) {
    // One open of the file, for libzip and for the reads past it (a duplicate of the same open
    // file), so that both see the same file whatever happens to the path meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        error = std::string("cannot open the file: ") + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    const int forLibzip = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    int code = ZIP_ER_OPEN;
    // libzip keeps a duplicate of its own and closes the one it is given, once it opened.
    zip_t* archive = forLibzip < 0 ? nullptr : zip_fdopen(forLibzip, ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        if (forLibzip >= 0) ::close(forLibzip);
        ::close(fd);
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        error = zip_error_strerror(&e);
        zip_error_fini(&e);
        return nullptr;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    const auto entries =
        static_cast<zip_uint64_t>(std::max<zip_int64_t>(zip_get_num_entries(archive, 0), 0));
    return std::unique_ptr<BundleArchive>(
        new BundleArchive(archive, fd, size, localHeaders(fd, size, entries)));
}

BundleArchive::~BundleArchive() {
    if (inflater_ != nullptr) libdeflate_free_decompressor(inflater_);
    zip_discard(archive_);
    ::close(file_);
}

bool BundleArchive::has(std::string_view entry) const {
    return zip_name_locate(archive_, std::string(entry).c_str(), 0) >= 0;
}

bool BundleArchive::read(std::string_view entry, std::string& out, std::string& error) {
    return readInto(entry, out, error);
}

bool BundleArchive::read(std::string_view entry, std::vector<unsigned char>& out,
                         std::string& error) {
    return readInto(entry, out, error);
}

std::uint64_t BundleArchive::dataOffset(std::uint64_t index, std::string_view name,
                                        std::uint64_t size) {
    static_assert(kUnknown == kZip64);
    if (index >= headers_.size() || headers_[index] == kUnknown) return kUnknown;
    const std::uint64_t header = headers_[index];
    unsigned char local[kLocalSize];
    if (header > fileSize_ || fileSize_ - header < kLocalSize ||
        !preadAll(file_, header, local, kLocalSize) || le32(local) != kLocalSignature)
        return kUnknown;
    const std::uint32_t nameLength = le16(local + 26);
    const std::uint64_t data = header + kLocalSize + nameLength + le16(local + 28);
    if (nameLength != name.size() || data > fileSize_ || fileSize_ - data < size) return kUnknown;
    std::string named(nameLength, '\0');
    if (!preadAll(file_, header + kLocalSize, named.data(), nameLength) || named != name)
        return kUnknown;
    return data;
}

template <class Buffer>
bool BundleArchive::readInto(std::string_view entry, Buffer& out, std::string& error) {
    const std::string name(entry);
    const zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
    zip_stat_t st;
    if (index < 0 || zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        (st.valid & ZIP_STAT_SIZE) == 0) {
        error = "the archive has no entry " + name;
        return false;
    }
    auto fail = [&](std::string message) {
        out.clear();
        error = "entry " + name + ": " + std::move(message);
        return false;
    };
    constexpr zip_uint64_t kKnown = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD |
                                    ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
    const bool plain = (st.valid & kKnown) == kKnown && st.encryption_method == ZIP_EM_NONE;
    const bool stored = plain && st.comp_method == ZIP_CM_STORE;
    const bool deflated = plain && st.comp_method == ZIP_CM_DEFLATE;
    const std::uint64_t data =
        stored || deflated ? dataOffset(static_cast<std::uint64_t>(index), name, st.comp_size)
                           : kUnknown;
    if (data != kUnknown) {
        if ((stored && st.comp_size != st.size) ||
            (deflated && st.size > (st.comp_size + 1) * kMaxInflation))
            return fail("the data is damaged");
        out.resize(st.size);
        auto* to = reinterpret_cast<unsigned char*>(out.data());
        if (stored) {
            if (!preadAll(file_, data, to, st.size)) return fail("the file cannot be read");
        } else {
            std::vector<unsigned char> packed(st.comp_size);
            if (!preadAll(file_, data, packed.data(), packed.size()))
                return fail("the file cannot be read");
            if (inflater_ == nullptr) inflater_ = libdeflate_alloc_decompressor();
            if (inflater_ == nullptr) return fail("out of memory");
            // Exactly the declared size: a stream that ends early or runs on is damaged.
            std::size_t made = 0;
            const libdeflate_result result = libdeflate_deflate_decompress(
                inflater_, packed.data(), packed.size(), to, out.size(), &made);
            if (result != LIBDEFLATE_SUCCESS || made != out.size())
                return fail("the data is damaged");
        }
        if (updateCrc32(0, to, out.size()) != st.crc) return fail("CRC error");
        return true;
    }
    OpenEntry file{zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0)};
    if (file.file == nullptr) return fail(zip_strerror(archive_));
    out.resize(st.size);
    if (!readAll(file.file, reinterpret_cast<unsigned char*>(out.data()), st.size))
        return fail(zip_file_strerror(file.file));
    return true;
}

}  // namespace engine::detail
