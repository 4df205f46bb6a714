// Internal: a bundle's open archive, kept open for the bundle's life so that a file replaced on
// disk never changes what the bundle reads.
//
// libzip opens the archive, checks its directory against the entries' own headers, and names the
// entries; the zip reader's layout check (engine/data/detail/ZipLayout) places each entry's bytes
// in the file and refuses entries that share bytes. Stored and deflated entries (all a bundle build
// writes) are then read past it: their bytes straight from the file into the caller's buffer,
// inflated by libdeflate in one call, and checked against the CRC-32 the directory records.
// Anything else (other methods, an archive whose layout is refused) is read through libzip, which
// checks it itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/detail/ZipLayout.h"

struct zip;
struct libdeflate_decompressor;

namespace engine::detail {

class BundleArchive {
public:
    /// nullptr with `error` set when the file is missing or not a zip archive.
    static std::unique_ptr<BundleArchive> open(const std::filesystem::path& path,
                                               std::string& error);
    ~BundleArchive();
    BundleArchive(const BundleArchive&) = delete;
    BundleArchive& operator=(const BundleArchive&) = delete;

    [[nodiscard]] bool has(std::string_view entry) const;
    /// The entry's whole content, straight into `out` (resized to the entry's size); false with
    /// `error` set (missing, damaged, checksum) and `out` empty.
    bool read(std::string_view entry, std::string& out, std::string& error);
    bool read(std::string_view entry, std::vector<unsigned char>& out, std::string& error);

private:
    static constexpr std::uint64_t kUnknown = ~std::uint64_t{0};

    BundleArchive(zip* archive, int file, std::vector<ZipExtent> extents)
        : archive_(archive), file_(file), extents_(std::move(extents)) {}
    template <class Buffer>
    bool readInto(std::string_view entry, Buffer& out, std::string& error);
    /// The file offset of the entry's `size` bytes; kUnknown when the layout read at the open
    /// does not place them (then libzip reads the entry).
    [[nodiscard]] std::uint64_t dataOffset(std::uint64_t index, std::string_view name,
                                           std::uint64_t size) const;

    zip* archive_;
    int file_;                                     // the same file, for reads at an offset
    std::vector<ZipExtent> extents_;               // by entry index, checked at the open
    libdeflate_decompressor* inflater_ = nullptr;  // made on the first deflated entry
};

}  // namespace engine::detail
