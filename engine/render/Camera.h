// Cameras: where the world is seen from, and the conversions between world and screen points.
#pragma once

#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/object/Component.h"
#include "engine/render/Ray.h"

namespace engine {

/// What a camera does with the picture before it draws. The numbers are the usual engines'.
enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

/// A camera: a plain data component that the host's renderer draws from (engine/host/
/// SceneRenderer.h: a window, or an off-screen picture for headless screenshots). Cameras draw
/// in order of `depth`, lowest first, so a higher depth draws later and on top.
///
/// Conventions used by every conversion:
/// - a camera looks along its object's +z (forward = rotation × (0, 0, 1)), +y up, +x right;
/// - screen points are pixels with (0, 0) at the lower-left corner of the screen and y up; a
///   screen point's z is the distance in front of the camera along its forward axis;
/// - the viewport is a normalized rect of the screen (0,0,1,1 = all of it); pixelRect() is it in
///   pixels of engine::Screen's current size;
/// - `fieldOfView` is the vertical angle in degrees; `orthographicSize` is half the view's height
///   in world units.
///
/// The main camera is the first camera, in creation order, that is tagged "MainCamera", enabled
/// and active in its hierarchy in a loaded scene (object templates never count); there may be
/// none.
///
/// \code
///   auto object = engine::SceneObject::create("Main Camera");
///   object->setTag(engine::Camera::kMainCameraTag);
///   auto& camera = *object->addComponent<engine::Camera>();
///   camera.orthographic = true;
///   camera.orthographicSize = 5.0f;
///   glm::vec3 screen = camera.worldToScreenPoint({1, 2, 10});
///   engine::Ray ray = engine::Camera::main()->screenPointToRay({640, 360});
/// \endcode
class Camera final : public Component {
public:
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    Camera();
    ~Camera() override;

    float depth = 0.0f;
    /// Bit n set: objects on layer n are drawn. -1 draws every layer.
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};

    /// The viewport in screen pixels.
    [[nodiscard]] Rect pixelRect() const noexcept;
    /// Width over height of pixelRect() (1 when its height is 0).
    [[nodiscard]] float aspect() const noexcept;
    [[nodiscard]] glm::vec3 forward() const;

    /// The screen point of a world point; z is its distance in front of the camera (negative
    /// behind it, where x and y mirror as projections do).
    [[nodiscard]] glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    /// The world point at screen (x, y), `screen.z` in front of the camera.
    [[nodiscard]] glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    /// The ray from the near clip plane through a screen point: from the camera's position
    /// outward for a perspective camera, along forward() for an orthographic one.
    [[nodiscard]] Ray screenPointToRay(glm::vec2 screen) const;
    /// A world point in viewport coordinates: (0,0) lower left, (1,1) upper right, z distance.
    [[nodiscard]] glm::vec3 worldToViewportPoint(const glm::vec3& world) const;

    /// World to the camera's space (its position at the origin, looking along +z, +y up; its
    /// object's scale plays no part).
    [[nodiscard]] glm::mat4 worldToCameraMatrix() const;
    /// The camera's space to OpenGL's clip space: x and y as worldToViewportPoint() maps them,
    /// z from -1 at the near clip plane to 1 at the far one.
    [[nodiscard]] glm::mat4 projectionMatrix() const;

    /// See the class documentation; nullptr when there is none.
    [[nodiscard]] static Camera* main();
    /// Every camera whose object is not a template, in creation order, whatever its state.
    [[nodiscard]] static std::vector<Camera*> allCameras();

private:
    /// Half the view's width and height at distance 1 (perspective) or at any distance
    /// (orthographic).
    [[nodiscard]] glm::vec2 halfExtent() const noexcept;
};

}  // namespace engine
