// Screen points against rect transforms: hits, world points in a rect's plane, local points.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Camera;
class RectTransform;

/// Conversions between screen points and UI rects. `camera` is the camera the rect's canvas is
/// seen through (Canvas::eventCamera()): nullptr for an overlay canvas, whose world space is the
/// screen's pixels, so a screen point lies on the rect's plane straight along +z.
///
/// \code
///   engine::Camera* cam = canvas.eventCamera();
///   glm::vec2 local;
///   if (engine::RectTransformUtility::screenPointToLocalPointInRectangle(panel, pointer, cam,
///                                                                         local)) { ... }
///   bool inside = engine::RectTransformUtility::rectangleContainsScreenPoint(button, pointer,
///                                                                            cam);
/// \endcode
class RectTransformUtility {
public:
    /// The point of the rect's plane under the screen point. False (and `world` unchanged) when
    /// the camera's ray runs parallel to the plane or meets it behind the camera.
    static bool screenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screen,
                                                   const Camera* camera, glm::vec3& world);
    /// The same point in the rect's local space (relative to its pivot).
    static bool screenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screen,
                                                   const Camera* camera, glm::vec2& local);
    /// Whether the point falls in rect() (lower and left edges included, upper and right ones
    /// not, so two touching rects never both take a point).
    [[nodiscard]] static bool rectangleContainsScreenPoint(const RectTransform& rect,
                                                           glm::vec2 screen, const Camera* camera);
    /// A world point as the camera shows it on the screen (x, y), or the point itself without a
    /// camera.
    [[nodiscard]] static glm::vec2 worldToScreenPoint(const Camera* camera, const glm::vec3& world);
};

}  // namespace engine
