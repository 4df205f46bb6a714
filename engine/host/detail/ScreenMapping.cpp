/*
 * Converts world points to target pixels by way of screen points, flipping y on the last step. The
 * scale factors are taken from Screen's size at construction, so a mapping has to be built anew
 * after a resize.
 */
#include "engine/host/detail/ScreenMapping.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace engine::detail {

ScreenMapping::ScreenMapping(const Camera* camera, int targetWidth, int targetHeight)
    : camera_(camera),
      scaleX_(static_cast<float>(targetWidth) / static_cast<float>(Screen::width())),
      scaleY_(static_cast<float>(targetHeight) / static_cast<float>(Screen::height())),
      targetHeight_(static_cast<float>(targetHeight)) {}

// With a 960x540 screen on a 1920x1080 target, (100, 40) becomes (200, 1000).
glm::vec2 ScreenMapping::screenToPixel(glm::vec2 screen) const noexcept {
    return {screen.x * scaleX_, targetHeight_ - screen.y * scaleY_};
}

bool ScreenMapping::toPixel(const glm::vec3& world, glm::vec2& pixel) const {
    if (camera_ == nullptr) {
        pixel = screenToPixel({world.x, world.y});
        return true;
    }
    const glm::vec3 screen = camera_->worldToScreenPoint(world);
    // The cut is at half the near distance; `pixel` is left untouched on failure.
    if (screen.z < camera_->nearClipPlane * 0.5f) return false;
    pixel = screenToPixel({screen.x, screen.y});
    return true;
}

// Measures one local unit up and one to the right and takes the longer, so a stretched label is
// rasterised for its larger axis. Gives 1 if a point cannot be projected.
float ScreenMapping::pixelsPerUnit(const glm::mat4& toWorld) const {
    const glm::vec3 origin(toWorld * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const glm::vec3 up(toWorld * glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    const glm::vec3 right(toWorld * glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    glm::vec2 o;
    glm::vec2 u;
    glm::vec2 r;
    if (!toPixel(origin, o) || !toPixel(up, u) || !toPixel(right, r)) return 1.0f;
    return std::max(glm::length(u - o), glm::length(r - o));
}

}  // namespace engine::detail
