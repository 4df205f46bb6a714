// From world points to target pixels, as one camera (or the overlay) sees them.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
}

namespace engine::detail {

/// Screen points (pixels of engine::Screen, y up from the lower-left corner) scaled to the
/// target's pixels (y down from the upper-left corner). Without a camera, world x and y are
/// screen points already (an overlay canvas); with one, the camera projects them.
class ScreenMapping {
public:
    ScreenMapping(const Camera* camera, int targetWidth, int targetHeight);

    /// False when the point is behind the camera's near plane: it has no place on the picture.
    [[nodiscard]] bool toPixel(const glm::vec3& world, glm::vec2& pixel) const;
    /// Target pixels per world unit around `world` along the local axes of `toWorld`: the size
    /// glyphs are rasterised at.
    [[nodiscard]] float pixelsPerUnit(const glm::mat4& toWorld) const;
    /// A screen point (y up) in target pixels (y down).
    [[nodiscard]] glm::vec2 screenToPixel(glm::vec2 screen) const noexcept;
    [[nodiscard]] const Camera* camera() const noexcept { return camera_; }

private:
    const Camera* camera_;
    float scaleX_;
    float scaleY_;
    float targetHeight_;
};

}  // namespace engine::detail
