#include "engine/assets/detail/BundleArchive.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstring>

#include "engine/data/Crc32.h"
#include "engine/data/ZipArchive.h"
#include "engine/data/detail/ZipLayout.h"

namespace engine::detail {
namespace {

// Deflate makes at most about 1032 bytes of each byte it reads; a larger claim is damage.
constexpr std::uint64_t kMaxInflation = 1032;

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

/// Where every entry lies in the file, in the central directory's order (libzip's indices);
/// empty when the layout cannot be read or is refused (entries sharing bytes), so that every read
/// goes through libzip.
std::vector<ZipExtent> entryExtents(int fd, std::uint64_t size, const std::filesystem::path& path) {
    if (size == 0) return {};
    void* data = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) return {};
    std::vector<ZipExtent> extents;
    try {
        extents = checkZipLayout(static_cast<const std::uint8_t*>(data), size, path);
    } catch (const ZipError&) {
        extents.clear();
    }
    ::munmap(data, static_cast<std::size_t>(size));
    return extents;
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
    std::vector<ZipExtent> extents = entryExtents(fd, size, path);
    if (static_cast<zip_int64_t>(extents.size()) != zip_get_num_entries(archive, 0))
        extents.clear();
    return std::unique_ptr<BundleArchive>(new BundleArchive(archive, fd, std::move(extents)));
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
                                        std::uint64_t size) const {
    if (index >= extents_.size()) return kUnknown;
    const ZipExtent& extent = extents_[index];
    // The extent ends with the entry's bytes, after its local header (30 bytes and more).
    if (extent.name != name || extent.end - extent.begin < size + 30) return kUnknown;
    return extent.end - size;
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
