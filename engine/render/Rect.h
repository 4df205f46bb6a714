// An axis-aligned rectangle in a plane: viewports, rect transforms' rects.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

/// A rectangle by its lower-left corner (x, y) and its size. y grows upward, as in the UI's and
/// the screen's coordinates. A negative size is kept as given (min() and max() then swap roles).
///
/// \code
///   engine::Rect r{-50, -25, 100, 50};
///   bool in = r.contains({10, 0});   // true
///   glm::vec2 c = r.center();        // (0, 0)
/// \endcode
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] static Rect fromMinMax(glm::vec2 min, glm::vec2 max) noexcept {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    [[nodiscard]] glm::vec2 min() const noexcept { return {x, y}; }
    [[nodiscard]] glm::vec2 max() const noexcept { return {x + width, y + height}; }
    [[nodiscard]] glm::vec2 size() const noexcept { return {width, height}; }
    [[nodiscard]] glm::vec2 center() const noexcept {
        return {x + width * 0.5f, y + height * 0.5f};
    }
    /// Inclusive of every edge, so a point on the border of two touching rects is in both.
    [[nodiscard]] bool contains(glm::vec2 p) const noexcept {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
