// The direction sliders and scrollbars run in.
#pragma once

namespace engine {

/// Where the low end is. The numbers are the usual engines'.
enum class SlideDirection : int {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3
};

/// 0 for the horizontal directions, 1 for the vertical ones.
[[nodiscard]] constexpr int axisOf(SlideDirection d) noexcept {
    return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft ? 0 : 1;
}
/// Whether the low end is at the right or the top.
[[nodiscard]] constexpr bool isReversed(SlideDirection d) noexcept {
    return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom;
}

}  // namespace engine
