// What a component implements to refuse pointer hits on the graphics at and below its object.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

class Camera;

/// An enabled component with this on a graphic's object or any object above it (up to and
/// including the nearest canvas that sorts on its own) is asked about every hit of that
/// graphic; false refuses it, and the pointer goes through to whatever is behind. Masks use it
/// so that what they hide cannot be clicked.
///
/// \code
///   class Porthole : public engine::Behaviour, public engine::RaycastFilter {
///       bool isRaycastLocationValid(glm::vec2 p, const engine::Camera*) const override {
///           return glm::distance(p, centre) < radius;
///       }
///   };
/// \endcode
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    /// `screenPoint` in pixels (lower-left origin), `eventCamera` the canvas's (nullptr for an
    /// overlay).
    [[nodiscard]] virtual bool isRaycastLocationValid(glm::vec2 screenPoint,
                                                      const Camera* eventCamera) const = 0;

protected:
    RaycastFilter() = default;
    RaycastFilter(const RaycastFilter&) = default;
    RaycastFilter& operator=(const RaycastFilter&) = default;
};

}  // namespace engine
