// CRC-32: the checksum of zip entries, PNG chunks and gzip streams, computed fast enough to check
// every byte a bundle hands over without the check being what a load waits on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

/// The CRC-32 of `size` bytes at `data` (the reflected polynomial 0xEDB88320, with the initial
/// and final inversion of zip and zlib), continuing `crc`: 0 starts a new checksum, and the CRC of
/// a whole equals the CRC of its second part continued from that of its first. The result is
/// what zlib's crc32() gives for the same bytes.
///
/// On x86-64 processors with AVX-512 and its carry-less multiply (VPCLMULQDQ) runs of 256 bytes
/// and more are folded 256 bytes at a time; everything else (other processors, short runs, the
/// last bytes of a run) goes through libdeflate, which has its own fast paths. It never fails;
/// `data` may be null when `size` is 0.
///
/// \code
///   std::uint32_t crc = engine::updateCrc32(0, header.data(), header.size());
///   crc = engine::updateCrc32(crc, body.data(), body.size());   // == crc32Of(header + body)
///   if (crc != entry.crc) return fail("the entry is damaged");
/// \endcode
[[nodiscard]] std::uint32_t updateCrc32(std::uint32_t crc, const void* data,
                                        std::size_t size) noexcept;

/// The CRC-32 of `bytes`.
[[nodiscard]] inline std::uint32_t crc32Of(std::string_view bytes) noexcept {
    return updateCrc32(0, bytes.data(), bytes.size());
}

}  // namespace engine
