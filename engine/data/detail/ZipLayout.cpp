// The central directory walk behind the overlap check of the zip reader.
#include "engine/data/detail/ZipLayout.h"

#include <algorithm>
#include <limits>

#include "engine/data/ZipArchive.h"

namespace engine::detail {
namespace {

// Signatures are the values le() gives for four bytes read least significant first. The sizes
// cover only each record's fixed part; names, extra fields and comments follow it and are added
// from the lengths the record states.
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint64_t kEndSize = 22;
constexpr std::uint64_t kCentralSize = 46;
constexpr std::uint64_t kLocalSize = 30;
constexpr std::uint16_t kZip64ExtraId = 0x0001;

// A bounds-checked view of the archive's bytes, which it doesn't own. Offsets found in the file go
// through le() or text(), so a wrong one ends in a ZipError instead of a read outside the data.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::uint64_t size, const std::filesystem::path& path)
        : data_(data), size_(size), path_(path) {}

    [[nodiscard]] std::uint64_t size() const noexcept { return size_; }
    [[nodiscard]] bool has(std::uint64_t at, std::uint64_t length) const noexcept {
        // Subtracting after the first test keeps a huge length from wrapping the sum: with size_
        // 100, at 90 and length 20, 20 <= 10 fails.
        return at <= size_ && length <= size_ - at;
    }
    [[nodiscard]] std::uint64_t le(std::uint64_t at, int bytes) const {
        if (!has(at, static_cast<std::uint64_t>(bytes))) fail("it ends inside a header");
        std::uint64_t value = 0;
        // Goes from the last byte to the first, as zip numbers are little-endian: 0x34 0x12 gives
        // 0x1234.
        for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | data_[at + i];
        return value;
    }
    [[nodiscard]] std::string text(std::uint64_t at, std::uint64_t length) const {
        if (!has(at, length)) fail("it ends inside a header");
        return {reinterpret_cast<const char*>(data_ + at), static_cast<std::size_t>(length)};
    }
    [[noreturn]] void fail(const std::string& why) const {
        throw ZipError("Cannot open " + path_.generic_string() + ": " + why);
    }

private:
    const std::uint8_t* data_;
    std::uint64_t size_;
    // A reference, so the caller's path must outlive this object.
    const std::filesystem::path& path_;
};

struct Directory {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t entries = 0;
};

Directory findDirectory(const Bytes& b) {
    if (b.size() < kEndSize) b.fail("not a zip archive");
    // The end record sits in the last 64 KiB + 22 bytes (its comment is at most 65535 bytes).
    const std::uint64_t lowest = b.size() > 0xFFFF + kEndSize ? b.size() - 0xFFFF - kEndSize : 0;
    // Searches backwards, so the match nearest the end of the file wins. The decrement in the
    // condition lets the body see `lowest` itself, even when it is 0, without the unsigned counter
    // wrapping.
    for (std::uint64_t at = b.size() - kEndSize + 1; at-- > lowest;) {
        if (b.le(at, 4) != kEndSignature) continue;
        Directory d{b.le(at + 16, 4), b.le(at + 12, 4), b.le(at + 10, 2)};
        // A zip64 locator takes the 20 bytes just before the end record; when present, the 64-bit
        // values replace all three read above.
        if (at >= 20 && b.le(at - 20, 4) == kEnd64LocatorSignature) {
            const std::uint64_t end64 = b.le(at - 20 + 8, 8);
            if (b.le(end64, 4) != kEnd64Signature) b.fail("its zip64 end record is missing");
            d = {b.le(end64 + 48, 8), b.le(end64 + 40, 8), b.le(end64 + 32, 8)};
        }
        if (!b.has(d.offset, d.size)) b.fail("its central directory lies outside the file");
        return d;
    }
    b.fail("not a zip archive");
}

// The zip64 extra field holds the sizes and offset whose 32-bit fields are all ones, in order.
void applyZip64(const Bytes& b, std::uint64_t extra, std::uint64_t extraLength,
                std::uint64_t& uncompressed, std::uint64_t& compressed, std::uint64_t& offset) {
    constexpr std::uint64_t kAllOnes = 0xFFFFFFFF;
    for (std::uint64_t at = extra; at + 4 <= extra + extraLength;) {
        const auto id = b.le(at, 2);
        const auto length = b.le(at + 2, 2);
        std::uint64_t field = at + 4;
        if (id == kZip64ExtraId) {
            for (std::uint64_t* value : {&uncompressed, &compressed, &offset}) {
                // A value that fits its 32-bit field takes no room here: if only the offset is all
                // ones, the first 8 bytes are the offset.
                if (*value != kAllOnes) continue;
                if (field + 8 > at + 4 + length) b.fail("its zip64 extra field is short");
                *value = b.le(field, 8);
                field += 8;
            }
            return;
        }
        at += 4 + length;
    }
}

}  // namespace

// Walks the central directory, checks each entry against its local header, then looks for overlaps
// across all of them. Throws ZipError at the first problem; the extents come back in central
// directory order.
std::vector<ZipExtent> checkZipLayout(
    const std::uint8_t* data, std::uint64_t size, const std::filesystem::path& path,
    const std::function<void(std::uint64_t localHeader)>& headerRead) {
    const Bytes b(data, size, path);
    const Directory directory = findDirectory(b);
    std::vector<ZipExtent> extents;
    // The count comes from the file, so the reservation is capped; the vector still grows past it
    // if needed.
    extents.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(directory.entries, 1 << 20)));
    std::uint64_t at = directory.offset;
    for (std::uint64_t i = 0; i < directory.entries; ++i) {
        if (b.le(at, 4) != kCentralSignature) b.fail("its central directory is damaged");
        std::uint64_t compressed = b.le(at + 20, 4);
        std::uint64_t uncompressed = b.le(at + 24, 4);
        const std::uint64_t nameLength = b.le(at + 28, 2);
        const std::uint64_t extraLength = b.le(at + 30, 2);
        const std::uint64_t commentLength = b.le(at + 32, 2);
        std::uint64_t local = b.le(at + 42, 4);
        const std::string name = b.text(at + kCentralSize, nameLength);
        applyZip64(b, at + kCentralSize + nameLength, extraLength, uncompressed, compressed, local);

        if (b.le(local, 4) != kLocalSignature) b.fail("entry " + name + " has no local header");
        // Uses the local header's own name and extra lengths, which may differ from the central
        // ones.
        const std::uint64_t dataStart =
            local + kLocalSize + b.le(local + 26, 2) + b.le(local + 28, 2);
        // The first test keeps the sum in the second from wrapping, since a zip64 size can be any
        // 64-bit value.
        if (compressed > std::numeric_limits<std::uint64_t>::max() - dataStart ||
            dataStart + compressed > directory.offset)
            b.fail("entry " + name + " runs into the central directory");
        extents.push_back({local, dataStart + compressed, name});
        // Runs before the overlap check, so it's also called for archives refused below.
        if (headerRead) headerRead(local);
        at += kCentralSize + nameLength + extraLength + commentLength;
    }
    // Pointers are sorted to leave `extents` in order; it must not grow from here on.
    std::vector<const ZipExtent*> byOffset;
    byOffset.reserve(extents.size());
    for (const ZipExtent& e : extents) byOffset.push_back(&e);
    std::sort(byOffset.begin(), byOffset.end(),
              [](const ZipExtent* a, const ZipExtent* b) { return a->begin < b->begin; });
    // Once sorted by start, comparing neighbours is enough. Extents 0-100 and 80-150 are refused
    // as 80 < 100; one starting at 100 passes. Two entries sharing a local header are refused too.
    for (std::size_t i = 1; i < byOffset.size(); ++i) {
        if (byOffset[i]->begin < byOffset[i - 1]->end)
            b.fail("entries " + byOffset[i - 1]->name + " and " + byOffset[i]->name +
                   " overlap (an archive made to unpack to far more than it holds)");
    }
    return extents;
}

}  // namespace engine::detail
