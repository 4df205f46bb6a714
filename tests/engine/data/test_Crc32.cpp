// engine::updateCrc32 against a bit-at-a-time CRC-32 over the lengths and alignments where its
// wide folding starts, stops and hands over.
#include "engine/data/Crc32.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lframe::test {
namespace {

std::uint32_t bitwiseCrc32(const unsigned char* p, std::size_t n) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

TEST(Crc32, TheCheckValueAndTheEmptyRun) {
    EXPECT_EQ(engine::crc32Of("123456789"), 0xCBF43926U);
    EXPECT_EQ(engine::updateCrc32(0, nullptr, 0), 0U);
    EXPECT_EQ(engine::updateCrc32(0x12345678U, nullptr, 0), 0x12345678U);
}

TEST(Crc32, EqualsTheBitwiseCrcAtEveryLengthAndAlignmentAndWhenContinued) {
    std::mt19937 random(7);
    std::vector<unsigned char> bytes(70000 + 64);
    for (auto& b : bytes) b = static_cast<unsigned char>(random());
    // Short runs, the edges of the 64- and 256-byte steps, and long runs.
    const std::size_t lengths[] = {1,   15,  16,  63,  64,  65,   255,  256,   257,
                                   319, 320, 511, 512, 513, 1000, 4103, 65536, 70000};
    for (std::size_t length : lengths)
        for (std::size_t offset : {0, 1, 3, 17}) {
            const unsigned char* p = bytes.data() + offset;
            const std::uint32_t expected = bitwiseCrc32(p, length);
            EXPECT_EQ(engine::updateCrc32(0, p, length), expected) << length << " at " << offset;
            // In two parts, split where the first ends inside a wide step and the second does.
            const std::size_t split = length / 3;
            const std::uint32_t first = engine::updateCrc32(0, p, split);
            EXPECT_EQ(engine::updateCrc32(first, p + split, length - split), expected)
                << length << " split at " << split;
        }
    // All ones and all zeros, where a wrong inversion shows.
    for (unsigned char fill : {0x00, 0xFF}) {
        std::vector<unsigned char> same(3000, fill);
        EXPECT_EQ(engine::updateCrc32(0, same.data(), same.size()),
                  bitwiseCrc32(same.data(), same.size()));
    }
}

}  // namespace
}  // namespace lframe::test
