/*
 * Converts points between world, viewport and screen space and builds the matching matrices. The
 * conversions share halfExtent() for the view's size and pixelRect() for its place on the screen,
 * and read the current fields and screen size on each call, so nothing cached can go stale.
 * Constructors and destructors maintain a list of cameras, which main() and allCameras() filter.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

// Main thread only, like every component.
std::vector<Camera*>& registry() {
    // Never destroyed: an engine kept in a static is destroyed at exit, after this file's
    // statics, and its components still leave the list then.
    static auto* cameras = new std::vector<Camera*>;
    return *cameras;
}

}  // namespace

// Appending keeps the list in creation order, which decides which camera main() picks when several
// qualify.
Camera::Camera() {
    registry().push_back(this);
}

Camera::~Camera() {
    std::erase(registry(), this);
}

Rect Camera::pixelRect() const noexcept {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

float Camera::aspect() const noexcept {
    const Rect r = pixelRect();
    return r.height == 0.0f ? 1.0f : r.width / r.height;
}

glm::vec3 Camera::forward() const {
    return transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}

// With a 60 degree field of view the half height is tan(30°), about 0.577; at 1280 x 720 the half
// width is about 1.026.
glm::vec2 Camera::halfExtent() const noexcept {
    const float halfHeight =
        orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    const Transform& t = transform();
    // The conjugate of a unit quaternion is its inverse, so this undoes the camera's rotation
    // after its position is subtracted.
    const glm::vec3 view = glm::conjugate(t.rotation()) * (world - t.position());
    glm::vec2 ndc = glm::vec2(view) / halfExtent();
    // Perspective shrinks offsets with distance: at 60 degrees, y = 0.577 at z = 2 gives 0.5 here
    // and 0.75 in the viewport. A point level with the camera (z = 0) maps to the centre instead
    // of dividing by zero.
    if (!orthographic) ndc = view.z == 0.0f ? glm::vec2(0.0f) : ndc / view.z;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(t.rotation()));
    glm::mat4 translation(1.0f);
    translation[3] = glm::vec4(-t.position(), 1.0f);
    // The translation applies first, then the rotation, the same order as in
    // worldToViewportPoint().
    return rotation * translation;
}

glm::mat4 Camera::projectionMatrix() const {
    const glm::vec2 half = halfExtent();
    const float n = nearClipPlane;
    const float f = farClipPlane;
    // Equal clip planes would divide by zero, so a depth of 1 stands in.
    const float depth = f - n != 0.0f ? f - n : 1.0f;
    glm::mat4 p(0.0f);
    p[0][0] = half.x != 0.0f ? 1.0f / half.x : 0.0f;
    p[1][1] = half.y != 0.0f ? 1.0f / half.y : 0.0f;
    if (orthographic) {
        p[2][2] = 2.0f / depth;
        p[3][2] = -(f + n) / depth;
        p[3][3] = 1.0f;
    } else {
        // glm indexes [column][row]. With near 1 and far 3 these give 2z - 3, and the 1 in p[2][3]
        // makes w equal z: depth -1 / 1 = -1 at the near plane and 3 / 3 = 1 at the far one.
        p[2][2] = (f + n) / depth;
        p[3][2] = -2.0f * f * n / depth;
        p[2][3] = 1.0f;
    }
    return p;
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = worldToViewportPoint(world);
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

// Reverses worldToScreenPoint(): on a 1280-pixel-wide full viewport, x = 960 becomes 0.5, then
// scales by the half width and, in perspective, by the distance. An empty viewport side maps to
// the centre.
glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    const Rect r = pixelRect();
    const float nx = r.width == 0.0f ? 0.0f : (screen.x - r.x) / r.width * 2.0f - 1.0f;
    const float ny = r.height == 0.0f ? 0.0f : (screen.y - r.y) / r.height * 2.0f - 1.0f;
    glm::vec2 xy = glm::vec2(nx, ny) * halfExtent();
    if (!orthographic) xy *= screen.z;
    const Transform& t = transform();
    return t.position() + t.rotation() * glm::vec3(xy, screen.z);
}

Ray Camera::screenPointToRay(glm::vec2 screen) const {
    const glm::vec3 origin = screenToWorldPoint({screen, nearClipPlane});
    if (orthographic) return {origin, forward()};
    // A second point one unit deeper gives the direction; the two always differ along the forward
    // axis, so normalising never meets a zero vector.
    const glm::vec3 far = screenToWorldPoint({screen, nearClipPlane + 1.0f});
    return {origin, glm::normalize(far - origin)};
}

Camera* Camera::main() {
    for (Camera* c : registry()) {
        const SceneObject& o = c->sceneObject();
        // The list also holds cameras that are disabled, inactive or on templates, so each
        // condition is tested anew on every call.
        if (c->isAlive() && c->enabled() && o.activeInHierarchy() && o.scene().isLoaded() &&
            !o.isTemplate() && o.compareTag(kMainCameraTag))
            return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : registry())
        if (c->isAlive() && !c->sceneObject().isTemplate()) out.push_back(c);
    return out;
}

}  // namespace engine
