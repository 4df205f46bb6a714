/*
 * Turns a screen point into collider hits for the event system, through the Camera on the same
 * object. raycast() gives up early without a usable camera or outside its viewport, then casts
 * with the combined layer mask and appends one result per hit. The caller's list is added to, not
 * cleared.
 */
#include "engine/physics/PhysicsRaycaster.h"

#include <glm/geometric.hpp>

#include "engine/object/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {

Camera* PhysicsRaycaster::eventCamera() {
    return sceneObject().getComponent<Camera>();
}

int PhysicsRaycaster::finalEventMask() const {
    const Camera* camera = sceneObject().getComponent<Camera>();
    return camera != nullptr ? camera->cullingMask & eventMask : eventMask;
}

void PhysicsRaycaster::raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results) {
    Camera* camera = eventCamera();
    if (camera == nullptr || !camera->isActiveAndEnabled()) return;
    if (!camera->pixelRect().contains(screenPoint)) return;
    const Ray ray = camera->screenPointToRay(screenPoint);
    // The ray starts on the near plane; the far plane lies further along a slanted ray.
    const float along = glm::dot(glm::normalize(ray.direction), camera->forward());
    const float depth = camera->farClipPlane - camera->nearClipPlane;
    // Dividing by the cosine of the slant makes the ray end on the far plane: with a depth of 100
    // and along = 0.5 it may run 200 units.
    const float maxDistance = along > 0.0f ? depth / along : Physics::kInfinity;
    for (const RaycastHit& hit : Physics::raycastAll(ray, maxDistance, finalEventMask())) {
        RaycastResult result;
        result.sceneObject = hit.collider->sceneObject();
        result.module = this;
        result.distance = hit.distance;
        result.index = static_cast<int>(results.size());
        result.worldPosition = hit.point;
        result.worldNormal = hit.normal;
        result.screenPosition = screenPoint;
        results.push_back(result);
    }
}

}  // namespace engine
