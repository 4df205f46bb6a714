// A box that rays hit.
#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size` around `center`, in the object's local space (a rotated or scaled object
/// turns and stretches it with it).
///
/// \code
///   auto& box = *door->addComponent<engine::BoxCollider>();
///   box.center = {0, 1, 0};
///   box.size = {1, 2, 0.1f};
/// \endcode
class BoxCollider final : public Collider {
public:
    /// The box's middle, in the object's local space.
    glm::vec3 center{0.0f};
    /// Its edge lengths along the local axes, before the object's scale.
    glm::vec3 size{1.0f};

    [[nodiscard]] std::optional<RaycastHit> raycast(const Ray& ray,
                                                    float maxDistance) const override;
};

}  // namespace engine
