// Where a ray met a collider.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;

/// A hit of Physics::raycast: the collider, the world point and the surface normal there, and
/// the distance along the ray from its origin (world units).
struct RaycastHit {
    Collider* collider = nullptr;  ///< The collider hit; valid while it lives.
    glm::vec3 point{0.0f};         ///< Where the ray met its surface, world space.
    glm::vec3 normal{0.0f};        ///< The surface normal there.
    float distance = 0.0f;         ///< From the ray's origin to the point, world units.
};

}  // namespace engine
