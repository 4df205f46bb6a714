// A sphere that rays hit.
#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere of `radius` around `center` (local space). It stays round on a scaled object: its
/// world radius is `radius` times the largest of the object's world scale factors.
///
/// \code
///   coin->addComponent<engine::SphereCollider>()->radius = 0.25f;
/// \endcode
class SphereCollider final : public Collider {
public:
    /// The sphere's middle, in the object's local space.
    glm::vec3 center{0.0f};
    /// Its radius, before the object's scale.
    float radius = 0.5f;

    [[nodiscard]] std::optional<RaycastHit> raycast(const Ray& ray,
                                                    float maxDistance) const override;
};

}  // namespace engine
