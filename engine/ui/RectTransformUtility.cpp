/*
 * Meets the line of sight through a screen point with the plane of a rect and carries the hit into
 * the rect's local space for a containment test. The three rect queries build on one another,
 * containment on the local point and the local point on the world point, so a miss passes straight
 * up as false with the output unwritten.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::screenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              glm::vec2 screen,
                                                              const Camera* camera,
                                                              glm::vec3& world) {
    // The plane is taken from the transform's position, so a pending anchored position has to be
    // written there first.
    rect.refreshPlacement();
    const Transform& t = rect.transform();
    const glm::vec3 normal = t.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 onPlane = t.position();
    Ray ray{{screen, 0.0f}, {0.0f, 0.0f, 1.0f}};
    if (camera != nullptr) ray = camera->screenPointToRay(screen);
    const float facing = glm::dot(normal, ray.direction);
    // A rect seen edge-on has a normal almost at right angles to the ray, and dividing by that
    // near-zero value would throw the hit towards infinity.
    if (std::abs(facing) < 1e-6f) return false;
    // With the normal along +z, a plane at z = 5 and an overlay point at z = 0, this is 5 / 1 = 5.
    const float distance = glm::dot(normal, onPlane - ray.origin) / facing;
    // An overlay's "ray" is a line through the screen: its plane may lie on either side.
    if (camera != nullptr && distance < 0.0f) return false;
    world = ray.at(distance);
    return true;
}

bool RectTransformUtility::screenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              glm::vec2 screen,
                                                              const Camera* camera,
                                                              glm::vec2& local) {
    glm::vec3 world;
    if (!screenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
    local = glm::vec2(rect.transform().inverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::rectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screen,
                                                        const Camera* camera) {
    glm::vec2 local;
    // `local` is unset after a miss, so the conversion has to stay first in this condition.
    return screenPointToLocalPointInRectangle(rect, screen, camera, local) &&
           rect.rect().contains(local);
}

glm::vec2 RectTransformUtility::worldToScreenPoint(const Camera* camera, const glm::vec3& world) {
    return camera != nullptr ? glm::vec2(camera->worldToScreenPoint(world)) : glm::vec2(world);
}

}  // namespace engine
