#include "engine/text/detail/LineBreaking.h"

#include <algorithm>
#include <iterator>

namespace engine::detail {
namespace {

// A little room for the rounding of summed advances: a text measured at its own width fits.
constexpr float kWidthTolerance = 0.01f;

// Characters that may not start a line: closing brackets and quotes, stops, commas, small kana
// and the prolonged sound mark, so they stay at the end of the line before. Sorted.
constexpr char32_t kNoBreakBefore[] = {
    U'!',   U'%',   U')',   U',',   U'.',   U':',   U';',   U'?',   U']',   U'}',   0x00B0, 0x2019,
    0x201D, 0x2025, 0x2026, 0x2030, 0x2032, 0x2033, 0x2103, 0x3001, 0x3002, 0x3005, 0x3009, 0x300B,
    0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B, 0x301C, 0x301E, 0x301F, 0x303B, 0x3041,
    0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096, 0x309D,
    0x309E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5,
    0x30F6, 0x30FB, 0x30FC, 0x30FD, 0x30FE, 0xFF01, 0xFF05, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B,
    0xFF1F, 0xFF3D, 0xFF5D, 0xFF5E, 0xFF61, 0xFF63, 0xFF64,
};

// Characters that may not end a line: opening brackets and quotes, currency signs before a
// number. Sorted.
constexpr char32_t kNoBreakAfter[] = {
    U'$',   U'(',   U'[',   U'{',   0x00A3, 0x00A5, 0x2018, 0x201C, 0x20AC,
    0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301A,
    0x301D, 0xFF04, 0xFF08, 0xFF3B, 0xFF5B, 0xFF62, 0xFFE1, 0xFFE5,
};

static_assert(std::is_sorted(std::begin(kNoBreakBefore), std::end(kNoBreakBefore)));
static_assert(std::is_sorted(std::begin(kNoBreakAfter), std::end(kNoBreakAfter)));

template <std::size_t N>
bool contains(const char32_t (&table)[N], char32_t c) noexcept {
    return std::binary_search(std::begin(table), std::end(table), c);
}

bool isHyphen(char32_t c) noexcept {
    return c == U'-' || c == 0x2010 || c == 0x2012 || c == 0x2013;
}

bool isLetter(char32_t c) noexcept {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0xC0 && !isCjk(c));
}

bool isSpaceCluster(const ShapedCluster& cluster, std::u32string_view text) noexcept {
    return isBreakingSpace(text[cluster.begin]);
}

}  // namespace

bool isLineBreak(char32_t c) noexcept {
    return c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029;
}

bool isBreakingSpace(char32_t c) noexcept {
    return c == U' ' || c == U'\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x200A && c != 0x2007) ||
           c == 0x205F || c == 0x3000;
}

bool isCjk(char32_t c) noexcept {
    return (c >= 0x1100 && c <= 0x11FF) ||  // Hangul jamo
           (c >= 0x2E80 && c <= 0x2FDF) ||  // CJK and Kangxi radicals
           (c >= 0x2FF0 && c <= 0x303F) ||  // description characters, symbols and punctuation
           (c >= 0x3040 && c <= 0x31FF) ||  // kana, bopomofo, Hangul compatibility jamo
           (c >= 0x3200 && c <= 0x4DBF) ||  // enclosed and compatibility forms, extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // unified ideographs
           (c >= 0xA000 && c <= 0xA4CF) ||  // Yi
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||  // fullwidth and halfwidth forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographic planes
}

bool isInvisibleControl(char32_t c) noexcept {
    return (c < 0x20 && c != U'\t') || (c >= 0x7F && c <= 0x9F);
}

bool canBreakBetween(char32_t before, char32_t after) noexcept {
    // Spaces stay on the line they end, so the break comes after them.
    if (isBreakingSpace(after)) return false;
    if (before == 0x200B) return true;  // zero-width space: an explicit opportunity
    if (contains(kNoBreakBefore, after)) return false;
    if (isBreakingSpace(before)) return true;
    if (contains(kNoBreakAfter, before)) return false;
    if (isCjk(before) || isCjk(after)) return true;
    return isHyphen(before) && isLetter(after);
}

float visibleWidth(const std::vector<ShapedCluster>& clusters, std::size_t first, std::size_t last,
                   std::u32string_view text) noexcept {
    while (last > first && isSpaceCluster(clusters[last - 1], text)) --last;
    float width = 0.0f;
    for (std::size_t i = first; i < last; ++i) width += clusters[i].advance;
    return width;
}

std::vector<std::pair<std::size_t, std::size_t>> breakLines(
    const std::vector<ShapedCluster>& clusters, std::u32string_view text, float maxWidth) {
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    const std::size_t count = clusters.size();
    const float limit = maxWidth + kWidthTolerance;
    std::size_t lineStart = 0;
    float lineWidth = 0.0f;  // everything from lineStart on, spaces included

    // Places the segment [first, last): the clusters between two break opportunities.
    auto place = [&](std::size_t first, std::size_t last) {
        float width = 0.0f;
        for (std::size_t i = first; i < last; ++i) width += clusters[i].advance;
        const float visible = visibleWidth(clusters, first, last, text);
        if (first > lineStart && lineWidth + visible > limit) {
            lines.emplace_back(lineStart, first);
            lineStart = first;
            lineWidth = 0.0f;
        }
        if (first == lineStart && visible > limit) {
            // Too wide for a line of its own: break between its clusters.
            float current = 0.0f;
            for (std::size_t i = first; i < last; ++i) {
                const float advance = clusters[i].advance;
                if (i > lineStart && !isSpaceCluster(clusters[i], text) &&
                    current + advance > limit) {
                    lines.emplace_back(lineStart, i);
                    lineStart = i;
                    current = 0.0f;
                }
                current += advance;
            }
            lineWidth = current;
            return;
        }
        lineWidth += width;
    };

    std::size_t segmentStart = 0;
    for (std::size_t k = 1; k <= count; ++k) {
        const bool boundary =
            k == count || canBreakBetween(text[clusters[k - 1].end - 1], text[clusters[k].begin]);
        if (!boundary) continue;
        place(segmentStart, k);
        segmentStart = k;
    }
    lines.emplace_back(lineStart, count);
    return lines;
}

}  // namespace engine::detail
