// An axis-aligned rectangle: position of its lower-left corner and its size.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

/// A rectangle in pixels or units: x and y are its minimum corner, width and height its size.
///
/// \code
///   engine::Rect r{0, 0, 64, 32};
///   bool inside = r.contains({10, 10});   // true
/// \endcode
struct Rect {
    ///@{
    /// The minimum corner (x, y) and the size; a negative size is kept as it is.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    ///@}

    /// The rectangle from its minimum corner to its maximum corner.
    [[nodiscard]] static Rect fromMinMax(const glm::vec2& min, const glm::vec2& max) noexcept {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    /// The minimum corner.
    [[nodiscard]] glm::vec2 min() const noexcept { return {x, y}; }
    /// The maximum corner: the minimum plus the size.
    [[nodiscard]] glm::vec2 max() const noexcept { return {x + width, y + height}; }
    /// Width and height.
    [[nodiscard]] glm::vec2 size() const noexcept { return {width, height}; }
    /// The middle of the rectangle.
    [[nodiscard]] glm::vec2 center() const noexcept { return {x + width / 2, y + height / 2}; }
    /// Minimum edges included, maximum edges excluded.
    [[nodiscard]] bool contains(const glm::vec2& p) const noexcept {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }

    /// Corner and size, exactly.
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
