/*
 * Computes the name hash with a byte-wise CRC-32, using a 256-entry table built at compile time.
 */
#include "engine/media/animation/AnimatorStateInfo.h"

#include <array>

namespace engine {
namespace {

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // Shifts right, lowest bit first, so the polynomial is in its bit-reversed form; the loop
        // in animatorStringToHash() depends on the same direction.
        for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr auto kCrcTable = makeCrcTable();

}  // namespace

int animatorStringToHash(std::string_view name) noexcept {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : name)
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

}  // namespace engine
