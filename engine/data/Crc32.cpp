// CRC-32 by folding: a carry-less multiply by x^d mod P moves a 128-bit piece of the message d
// bits further on without changing the remainder, so that runs of bytes fold into a few
// registers, 256 bytes at a time, and only the last 16 bytes need reducing bit by bit.
//
// The reflected layout: loaded little-endian, bit k of a 128-bit piece is the coefficient of
// x^(127 - k), so its low 64 bits hold the high half H and its high 64 bits the low half L of
// the piece H·x^64 + L. The carry-less product of two reflected 64-bit values is the reflected
// 128-bit product times x, which the constants below take into account: folding a piece d bits
// on multiplies H by (x^(d+63) mod P) and L by (x^(d-1) mod P).
#include "engine/data/Crc32.h"

#include <libdeflate.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LFRAME_CRC32_FOLDS 1
#else
#define LFRAME_CRC32_FOLDS 0
#endif

namespace engine {
namespace {

#if LFRAME_CRC32_FOLDS

// The polynomial with its x^32 term; bit i is the coefficient of x^i.
constexpr std::uint64_t kPolynomial = 0x104C11DB7;

/// x^n mod P.
constexpr std::uint32_t xPowerMod(unsigned n) {
    std::uint64_t r = 1;
    for (unsigned i = 0; i < n; ++i) {
        r <<= 1;
        if ((r >> 32) != 0) r ^= kPolynomial;
    }
    return static_cast<std::uint32_t>(r);
}

/// A polynomial of degree below 32, reflected over 64 bits: the coefficient of x^i at bit 63 - i.
constexpr std::uint64_t reflected64(std::uint32_t p) {
    std::uint64_t r = 0;
    for (int i = 0; i < 32; ++i)
        if (((p >> i) & 1U) != 0) r |= std::uint64_t{1} << (63 - i);
    return r;
}

/// The multipliers that fold a piece `bits` on: for its high half, then its low half.
struct Fold {
    std::uint64_t high;
    std::uint64_t low;
};
constexpr Fold foldBy(unsigned bits) {
    return {reflected64(xPowerMod(bits + 63)), reflected64(xPowerMod(bits - 1))};
}

constexpr Fold kFold2048 = foldBy(2048);  // one 128-bit lane to the same lane 256 bytes on
constexpr Fold kFold512 = foldBy(512);    // a 64-byte register to the next one
constexpr Fold kFold128 = foldBy(128);    // a 16-byte piece to the next one

#define LFRAME_CRC32_TARGET __attribute__((target("avx512f,avx512vl,vpclmulqdq,pclmul")))

LFRAME_CRC32_TARGET inline __m512i wide(Fold f) {
    // Built lane by lane: GCC 12's broadcast intrinsic warns of its own undefined operand.
    const auto high = static_cast<long long>(f.high);
    const auto low = static_cast<long long>(f.low);
    return _mm512_set_epi64(low, high, low, high, low, high, low, high);
}

/// `a` folded on by `k`, added (xor) to `next`.
LFRAME_CRC32_TARGET inline __m512i fold(__m512i a, __m512i k, __m512i next) {
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(a, k, 0x00),
                                     _mm512_clmulepi64_epi128(a, k, 0x11), next, 0x96);
}

LFRAME_CRC32_TARGET inline __m128i fold(__m128i a, __m128i k, __m128i next) {
    return _mm_ternarylogic_epi64(_mm_clmulepi64_si128(a, k, 0x00),
                                  _mm_clmulepi64_si128(a, k, 0x11), next, 0x96);
}

LFRAME_CRC32_TARGET inline __m512i load(const unsigned char* p) {
    return _mm512_loadu_si512(p);
}

/// The CRC continued over the first `size` & ~63 bytes (`size` at least 256).
LFRAME_CRC32_TARGET std::uint32_t foldWide(std::uint32_t crc, const unsigned char* p,
                                           std::size_t size) {
    const __m512i k2048 = wide(kFold2048);
    // The running remainder enters as the first 32 bits of the message.
    __m512i x0 = _mm512_xor_si512(
        load(p), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(~crc))));
    __m512i x1 = load(p + 64);
    __m512i x2 = load(p + 128);
    __m512i x3 = load(p + 192);
    p += 256;
    size -= 256;
    for (; size >= 256; p += 256, size -= 256) {
        x0 = fold(x0, k2048, load(p));
        x1 = fold(x1, k2048, load(p + 64));
        x2 = fold(x2, k2048, load(p + 128));
        x3 = fold(x3, k2048, load(p + 192));
    }
    const __m512i k512 = wide(kFold512);
    x1 = fold(x0, k512, x1);
    x2 = fold(x1, k512, x2);
    x3 = fold(x2, k512, x3);
    for (; size >= 64; p += 64, size -= 64) x3 = fold(x3, k512, load(p));

    const __m128i k128 =
        _mm_set_epi64x(static_cast<long long>(kFold128.low), static_cast<long long>(kFold128.high));
    // The four lanes through memory: GCC 12's lane extract warns of its own undefined operand.
    alignas(64) __m128i lanes[4];
    _mm512_store_si512(lanes, x3);
    __m128i a = lanes[0];
    a = fold(a, k128, lanes[1]);
    a = fold(a, k128, lanes[2]);
    a = fold(a, k128, lanes[3]);
    // The 16 bytes left are congruent to everything read: their CRC from a zero remainder
    // (libdeflate's inversions undone on the way in) is the CRC of the whole.
    alignas(16) unsigned char last[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(last), a);
    return static_cast<std::uint32_t>(libdeflate_crc32(0xFFFFFFFFU, last, sizeof last));
}

bool canFoldWide() {
    static const bool can = __builtin_cpu_supports("avx512f") &&
                            __builtin_cpu_supports("avx512vl") &&
                            __builtin_cpu_supports("vpclmulqdq");
    return can;
}

#endif

}  // namespace

std::uint32_t updateCrc32(std::uint32_t crc, const void* data, std::size_t size) noexcept {
    const auto* p = static_cast<const unsigned char*>(data);
#if LFRAME_CRC32_FOLDS
    if (size >= 256 && canFoldWide()) {
        const std::size_t folded = size & ~std::size_t{63};
        crc = foldWide(crc, p, folded);
        p += folded;
        size -= folded;
    }
#endif
    if (size == 0) return crc;
    return static_cast<std::uint32_t>(libdeflate_crc32(crc, p, size));
}

}  // namespace engine
