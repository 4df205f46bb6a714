// Colliders: the shapes that rays hit, so that 3D objects can be pointed at.
#pragma once

#include <optional>

#include "engine/object/Component.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

namespace engine {

/// The base of the shapes (BoxCollider, SphereCollider). A collider is hit while it is enabled on
/// an active object outside the object templates. Shapes are given in the object's local space
/// and follow its world position, rotation and scale. There is no simulation: colliders only
/// answer rays (Physics::raycast), which is what pointer events on 3D objects need
/// (PhysicsRaycaster).
///
/// \code
///   auto& box = *crate->addComponent<engine::BoxCollider>();
///   box.size = {2, 1, 1};
///   if (auto hit = box.raycast(ray, 100.0f)) engine::Log::info("at {0}", hit->distance);
/// \endcode
class Collider : public Component {
public:
    Collider();
    ~Collider() override;
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;

    /// The nearest hit of `ray` within `maxDistance` (world units along the ray), whether or not
    /// the collider takes part. A ray that starts inside the shape does not hit it, nor does a
    /// ray with a zero direction or a shape scaled to nothing.
    [[nodiscard]] virtual std::optional<RaycastHit> raycast(const Ray& ray,
                                                            float maxDistance) const = 0;
    /// Whether rays of Physics::raycast meet it now (see the class documentation).
    [[nodiscard]] bool takesPart() const;
};

}  // namespace engine
