// LWorldSpaceUI: a UI element that follows an object of the 3D world, as a flat overlay at its
// screen position or as a billboard beside it.
#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"

namespace engine {
class RectTransform;
}

namespace lframe {

/// SetTarget moves the element under the form module's world canvas (LForm::GetWorldCanvas) and
/// starts following: after every frame's updates the element stands at the target's world
/// position plus `positionOffset`, either
/// - (`IsDepthOfField`) in the world, turned like the main camera (LCamera::MainCamera), with
///   the world canvas's scale; or
/// - flat on its canvas: the target's screen point through the main camera, turned back into a
///   world point on the plane of the element's canvas as that canvas's camera sees it. Without
///   an enclosing canvas, or when the point misses the canvas plane, the element goes to the
///   world origin.
/// Without a target, or while there is no main camera for the flat form, nothing moves.
///
/// \code
///   auto& bar = *healthBar->addComponent<lframe::LWorldSpaceUI>();
///   bar.SetTarget(enemy).SetOffset({0, 2.2f, 0});
/// \endcode
class LWorldSpaceUI : public engine::Behaviour {
public:
    /// The followed object; absent until SetTarget.
    engine::Ref<engine::SceneObject> targetTrans;
    /// This element's object and rect, taken at creation.
    engine::Ref<engine::SceneObject> myTrans;
    /// World units added to the target's position.
    glm::vec3 positionOffset{0.0f};
    engine::Ref<engine::RectTransform> mRectTrans;
    /// Billboard in the world (true) or flat overlay (false); set in data.
    bool IsDepthOfField = false;

    LWorldSpaceUI& SetTarget(const engine::Ref<engine::SceneObject>& target);
    LWorldSpaceUI& SetOffset(const glm::vec3& offset);
    /// Multiplies the local scale by `scale`.
    LWorldSpaceUI& SetScale(float scale);

protected:
    void onCreated() override;
    void onLateUpdate() override;
};

}  // namespace lframe
