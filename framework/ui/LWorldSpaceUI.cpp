/*
 * Keeps a UI element placed on a moving scene object. SetTarget stores the target and hangs the
 * element under a world canvas; onLateUpdate then reads target, offset and flag anew and places
 * it. IsDepthOfField picks both canvas and placing, so set it before SetTarget: a later change
 * leaves the element under the first canvas.
 */
#include "ui/LWorldSpaceUI.h"

#include "core/LFrame.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tools/LFrameExtension_UI.h"
#include "ui/LCamera.h"
#include "ui/LForm.h"

namespace lframe {

ENGINE_COMPONENT(LWorldSpaceUI) {
    type.field("positionOffset", &LWorldSpaceUI::positionOffset)
        .field("IsDepthOfField", &LWorldSpaceUI::IsDepthOfField);
}

void LWorldSpaceUI::onCreated() {
    myTrans = &sceneObject();
    mRectTrans = sceneObject().getComponent<engine::RectTransform>();
}

LWorldSpaceUI& LWorldSpaceUI::SetTarget(const engine::Ref<engine::SceneObject>& target) {
    targetTrans = target;
    engine::Canvas& canvas = LFrame::Form().GetWorldCanvas(IsDepthOfField);
    // A world canvas made just now gets its scale, place and size only at the frame's canvas
    // update, after the first follow: settle it now, or the element is off for a frame.
    engine::Canvas::forceUpdateCanvases();
    sceneObject().transform().setParent(&canvas.sceneObject().transform(), false);
    // Overwrites the element's own scale, so in the billboard form a SetScale made before
    // SetTarget is lost.
    if (IsDepthOfField)
        sceneObject().transform().setLocalScale(canvas.sceneObject().transform().localScale());
    return *this;
}

LWorldSpaceUI& LWorldSpaceUI::SetOffset(const glm::vec3& offset) {
    positionOffset = offset;
    return *this;
}

LWorldSpaceUI& LWorldSpaceUI::SetScale(float scale) {
    engine::Transform& t = sceneObject().transform();
    // Relative to the present scale, so repeated calls multiply: 2 and then 3 gives six times the
    // size.
    t.setLocalScale(t.localScale() * scale);
    return *this;
}

void LWorldSpaceUI::onLateUpdate() {
    engine::SceneObject* target = targetTrans.get();
    if (target == nullptr) return;
    // The offset runs along the world axes and does not turn with the target: (1, 0, 5) plus (0,
    // 2, 0) gives (1, 2, 5).
    const glm::vec3 p = target->transform().position() + positionOffset;
    engine::Transform& self = sceneObject().transform();
    if (IsDepthOfField) {
        self.setPosition(p);
        LFrame::Camera().FaceToCurrentCamera(&self);
        return;
    }
    engine::Camera* camera = LCamera::MainCamera.get();
    if (camera == nullptr) return;
    const glm::vec3 screen = camera->worldToScreenPoint(p);
    self.setPosition(LFrameExtension::GetWorldPos(mRectTrans, {screen.x, screen.y}));
}

}  // namespace lframe
