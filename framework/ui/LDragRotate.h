// LDragRotate: turns an object while the pointer drags over this one (a model in a viewer).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"
#include "ui/LBase_EventHandler.h"

namespace lframe {

/// Every drag event over its object turns `mRotateObj` about its own axes by the drag's movement
/// since the last event: (dy × RotateDir.y, dx × RotateDir.x) degrees about x and y. With the
/// default `RotateDir` (−1, 0), a drag 10 pixels to the right turns the object −10 degrees about
/// its vertical axis and vertical drags do nothing. `mRotateObj` is this object until
/// SetRotateObj names another; nothing turns while `isRotate` is off or the object is gone.
/// Drags reach it whatever `TriggerType` and `IsEnabled` say.
///
/// \code
///   auto& turn = *dragArea->addComponent<lframe::LDragRotate>();   // an image taking raycasts
///   turn.SetRotateObj(heroModel);
///   turn.RotateDir = {-0.5f, 0.5f};    // slower, and tilting on vertical drags
/// \endcode
class LDragRotate : public LBase_EventHandler {
public:
    glm::vec2 RotateDir{-1.0f, 0.0f};
    /// The last rotation step, in degrees.
    glm::vec3 mRotateDir{0.0f};
    engine::Ref<engine::SceneObject> mRotateObj;
    bool isRotate = true;

    void SetRotateObj(const engine::Ref<engine::SceneObject>& obj) { mRotateObj = obj; }
    void OnDrag(engine::PointerEventData& eventData) override;

protected:
    void OnLogicInit() override;
};

}  // namespace lframe
