// The raycaster of 3D objects: pointer events for objects with colliders, seen through a camera.
#pragma once

#include "engine/input/Raycaster.h"
#include "engine/render/Camera.h"

namespace engine {

/// Put on a camera's object, it lets the event system deliver pointer events to objects with
/// colliders (BoxCollider, SphereCollider) that the camera sees: the screen point's ray
/// (Camera::screenPointToRay) from the near to the far clip plane, against the colliders on the
/// layers of both `eventMask` and the camera's culling mask. Hits come nearest first and sort
/// against the UI's by camera depth (Raycaster::raycastAll); their kind is Physics, so they do
/// not make "the pointer is over UI". A disabled camera, or a point outside its viewport, hits
/// nothing.
///
/// \code
///   auto& rays = *engine::Camera::main()->sceneObject().addComponent<engine::PhysicsRaycaster>();
///   rays.eventMask = 1 << 8;           // only layer 8 (default -1: every layer)
///   chest->addComponent<engine::BoxCollider>();
///   chest->addComponent<ChestOpener>();   // a PointerClickHandler
/// \endcode
class PhysicsRaycaster final : public Raycaster {
public:
    /// It casts through the Camera on its own object.
    using RequiredComponents = engine::RequiredComponents<Camera>;

    /// Bit n set: colliders on layer n are hit. -1 for every layer.
    int eventMask = -1;

    /// eventMask limited to what the camera draws.
    [[nodiscard]] int finalEventMask() const;

    void raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results) override;
    [[nodiscard]] Camera* eventCamera() override;
    /// RaycasterKind::Physics: the hits it gives are colliders.
    [[nodiscard]] RaycasterKind kind() const override { return RaycasterKind::Physics; }
};

}  // namespace engine
