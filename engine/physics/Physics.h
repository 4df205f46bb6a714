// Ray queries against every collider.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

namespace engine {

/// Rays against the colliders that take part (Collider::takesPart). `layerMask` has bit n set
/// for each object layer n that counts (-1: every layer). A ray whose direction is zero hits
/// nothing.
///
/// \code
///   engine::Ray ray = engine::Camera::main()->screenPointToRay(engine::Input::mousePosition());
///   if (auto hit = engine::Physics::raycast(ray)) pick(hit->collider->sceneObject());
///   for (const engine::RaycastHit& h : engine::Physics::raycastAll(ray, 50.0f, 1 << 8)) { ... }
/// \endcode
class Physics {
public:
    /// A ray's length without limit.
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The nearest hit, or nullopt.
    [[nodiscard]] static std::optional<RaycastHit> raycast(const Ray& ray,
                                                           float maxDistance = kInfinity,
                                                           int layerMask = -1);
    /// Every collider hit (its nearest point), nearest first.
    [[nodiscard]] static std::vector<RaycastHit> raycastAll(const Ray& ray,
                                                            float maxDistance = kInfinity,
                                                            int layerMask = -1);
};

}  // namespace engine
