// Raycasters: what finds the objects under a screen point, and the order they are hit in.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/RaycastResult.h"
#include "engine/object/Behaviour.h"

namespace engine {

class Camera;

/// The base of raycasters (GraphicRaycaster for canvases, PhysicsRaycaster for 3D objects with
/// colliders). A raycaster takes part while it is enabled on an active object. Each names its
/// kind(), and raycastAll() writes it into every hit it found (RaycastResult::kind): the UI's
/// hits are what "the pointer is over UI" means.
///
/// raycastAll() asks every taking part, in the order they were enabled, and sorts all hits
/// front-most first:
/// 1. between raycasters whose cameras differ: the camera of higher depth first; overlay
///    canvases (no camera) come before every camera;
/// 2. then the higher sortOrderPriority(), then the higher renderOrderPriority();
/// 3. then the higher sorting layer, then the higher sorting order;
/// 4. then, between hits of the same root canvas, the higher depth (drawn later);
/// 5. then the nearer distance; then the raycasters' order and each raycaster's own order.
///
/// \code
///   std::vector<engine::RaycastResult> hits;
///   engine::Raycaster::raycastAll({640, 360}, hits);
///   if (!hits.empty()) engine::Log::info("front: {0}", hits.front().sceneObject->name());
/// \endcode
class Raycaster : public Behaviour {
public:
    /// Appends the hits at `screenPoint` (pixels, lower-left origin) to `results`.
    virtual void raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results) = 0;
    /// The camera the hits are seen through; nullptr for overlay canvases.
    [[nodiscard]] virtual Camera* eventCamera() = 0;
    /// UI or Physics: what the hits count as.
    [[nodiscard]] virtual RaycasterKind kind() const = 0;
    /// Ranks this raycaster's hits before sorting layers (step 2 above); kNoPriority by default.
    [[nodiscard]] virtual int sortOrderPriority() { return kNoPriority; }
    /// Ranks this raycaster's hits after sortOrderPriority() (step 2 above); kNoPriority by
    /// default.
    [[nodiscard]] virtual int renderOrderPriority() { return kNoPriority; }
    /// The root canvas (or other root object) whose hits' depths compare; nullptr for none.
    [[nodiscard]] virtual const Object* depthScope() { return nullptr; }

    /// Every raycaster taking part, in the order they were enabled.
    [[nodiscard]] static const std::vector<Raycaster*>& activeRaycasters() noexcept;
    /// Replaces `results` by every hit at `screenPoint`, front-most first.
    static void raycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& results);
    /// Whether `a` is in front of `b` in raycastAll()'s order (its steps 1 to 5, without the
    /// raycasters' order).
    [[nodiscard]] static bool inFront(const RaycastResult& a, const RaycastResult& b);

    /// The lowest priority: no preference.
    static constexpr int kNoPriority = -2147483647 - 1;

protected:
    /// Takes part in raycastAll() from now on.
    void onEnabled() override;
    /// Takes part no more.
    void onDisabled() override;
};

}  // namespace engine
