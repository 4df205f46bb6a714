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
    /// The inset from each edge; negative values reach outside the rect.
    /// @{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    /// @}

    /// The insets of one axis together: left + right, top + bottom.
    /// @{
    [[nodiscard]] int horizontal() const noexcept { return left + right; }
    [[nodiscard]] int vertical() const noexcept { return top + bottom; }
    /// @}

    /// Member-wise.
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace engine
