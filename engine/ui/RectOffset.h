// Insets of a rect: a layout group's padding.
#pragma once

namespace engine {

/// Distances in from each edge, in canvas units.
///
/// \code
///   engine::RectOffset padding{10, 10, 20, 0};   // left, right, top, bottom
///   int across = padding.horizontal();           // 20
/// \endcode
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    [[nodiscard]] int horizontal() const noexcept { return left + right; }
    [[nodiscard]] int vertical() const noexcept { return top + bottom; }

    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace engine
