// A half-line in world space: what a camera casts through a screen point.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

/// Starts at `origin` and runs along `direction` (unit length when made by a camera).
///
/// \code
///   engine::Ray ray = camera.screenPointToRay({640, 360});
///   glm::vec3 tenUnitsOut = ray.at(10.0f);
/// \endcode
struct Ray {
    glm::vec3 origin{0.0f};                 ///< where it starts, in world space
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< where it runs; not normalized here

    /// The point `distance` along it: origin + direction × distance (in world units when
    /// `direction` is of unit length).
    [[nodiscard]] glm::vec3 at(float distance) const noexcept {
        return origin + direction * distance;
    }
};

}  // namespace engine
