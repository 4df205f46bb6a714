/*
 * Turns a target object by each drag step, falling back to its own object when no target is set.
 */
#include "ui/LDragRotate.h"

#include "engine/assets/ComponentRegistration.h"
#include "engine/input/PointerEventData.h"

namespace lframe {

ENGINE_COMPONENT(LDragRotate) {
    type.base<LBase_EventHandler>()
        .field("RotateDir", &LDragRotate::RotateDir)
        .field("mRotateObj", &LDragRotate::mRotateObj)
        .field("isRotate", &LDragRotate::isRotate);
}

void LDragRotate::OnLogicInit() {
    if (!mRotateObj) mRotateObj = &sceneObject();
}

void LDragRotate::OnDrag(engine::PointerEventData& eventData) {
    if (!isRotate) return;
    // A movement of (10, 4) with RotateDir (−0.5, 0.5) gives 2 degrees about x and −5 about y; z
    // is carried over.
    mRotateDir = {eventData.delta.y * RotateDir.y, eventData.delta.x * RotateDir.x, mRotateDir.z};
    if (engine::SceneObject* target = mRotateObj.get())
        target->transform().rotate(mRotateDir, engine::Space::Self);
}

}  // namespace lframe
