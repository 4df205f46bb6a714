// Where lines may and must break: character classes and the greedy fill of a paragraph's
// clusters into lines of a width.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/text/detail/Shaper.h"

namespace engine::detail {

/// '\n', '\r', U+2028, U+2029.
[[nodiscard]] bool isLineBreak(char32_t c) noexcept;
/// A space a line may break after (not a no-break space).
[[nodiscard]] bool isBreakingSpace(char32_t c) noexcept;
/// Han, kana, Hangul, bopomofo, Yi, CJK symbols and punctuation, fullwidth forms.
[[nodiscard]] bool isCjk(char32_t c) noexcept;
/// C0 and C1 control characters other than the tab (line breaks never reach the shaper).
[[nodiscard]] bool isInvisibleControl(char32_t c) noexcept;
/// Whether a line may break between two adjacent characters.
[[nodiscard]] bool canBreakBetween(char32_t before, char32_t after) noexcept;

/// Clusters [first, second) of each line of a paragraph filled greedily to `maxWidth`; one empty
/// line for a paragraph without clusters.
[[nodiscard]] std::vector<std::pair<std::size_t, std::size_t>> breakLines(
    const std::vector<ShapedCluster>& clusters, std::u32string_view text, float maxWidth);

/// The width of clusters [first, last) without the spaces at their end.
[[nodiscard]] float visibleWidth(const std::vector<ShapedCluster>& clusters, std::size_t first,
                                 std::size_t last, std::u32string_view text) noexcept;

}  // namespace engine::detail
