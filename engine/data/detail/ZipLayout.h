// Internal: where each entry of a zip archive lies in the file, read from the central directory
// and the local headers, so that archives whose entries share bytes can be refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine::detail {

/// The bytes one entry takes: its local header, name, extra field and compressed data.
struct ZipExtent {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    std::string name;
};

/// The extents of every entry of the archive held in `bytes` (the whole file), in central
/// directory order. Throws ZipError for a central directory or local header that cannot be
/// read, and when two entries' extents overlap or one runs past the start of the central
/// directory.
/// `headerRead`, when given, is told the offset of each local header once it has been read, so a
/// caller reading a mapping can let go of the pages before it.
std::vector<ZipExtent> checkZipLayout(
    const std::uint8_t* bytes, std::uint64_t size, const std::filesystem::path& path,
    const std::function<void(std::uint64_t localHeader)>& headerRead = {});

}  // namespace engine::detail
