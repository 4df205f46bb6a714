/*
 * Shares one drag between an item and the scroll view around it. Begin and end go to the view and
 * to the item's callbacks, while each movement goes to just one of them. That choice rests on two
 * lock flags, which are cleared at both ends of the drag and set by the first movement that goes
 * far enough.
 */
#include "ui/LDragHelper.h"

#include <cmath>

#include "core/LFrameExtension_Callbacks.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/input/PointerEventData.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"

namespace lframe {

ENGINE_COMPONENT(LDragHelper) {
    type.field("IsIgnoreRaycastsOnDrag", &LDragHelper::IsIgnoreRaycastsOnDrag)
        .field("IsInScrollRect", &LDragHelper::IsInScrollRect)
        .field("IsScrollLock", &LDragHelper::IsScrollLock)
        .field("ScrollDistance", &LDragHelper::ScrollDistance);
}

engine::Ref<LDragHelper> LDragHelper::AttachTo(engine::SceneObject& target) {
    if (auto* helper = target.getComponent<LDragHelper>()) return helper;
    return target.addComponent<LDragHelper>();
}

engine::CanvasGroup& LDragHelper::mCanvasGroup() {
    if (auto* group = sceneObject().getComponent<engine::CanvasGroup>()) return *group;
    return *sceneObject().addComponent<engine::CanvasGroup>();
}

void LDragHelper::OnLogicStart() {
    // The view is looked up only here, so IsInScrollRect has to be set by then. With no view
    // found, the drags go to the item alone.
    if (IsInScrollRect) mScrollRect = sceneObject().getComponentInParent<engine::ScrollRect>();
}

void LDragHelper::CalesCrollLock(const engine::PointerEventData& data, bool isReset) {
    if (isReset) {
        isCrollLockX = false;
        isCrollLockY = false;
        return;
    }
    // Once a flag is set the decision holds until the next reset, even if the pointer turns.
    if (isCrollLockX || isCrollLockY) return;
    const glm::vec2 d = data.position - data.pressPosition;
    // Each flag names the axis the view gives up: with a ScrollDistance of 10, a movement of (4,
    // 12) sets isCrollLockX, so a horizontal view yields to the item, while (12, 4) lets it
    // scroll.
    if (std::abs(d.x) > ScrollDistance) isCrollLockY = true;
    if (std::abs(d.y) > ScrollDistance) isCrollLockX = true;
}

// The caller must have checked mScrollRect. Until a flag is set this is false, so the view gets
// the first small movements.
bool LDragHelper::ItemTakesDrag() const {
    const engine::ScrollRect& scroll = *mScrollRect;
    if (scroll.horizontal && !scroll.vertical) return isCrollLockX;
    if (scroll.vertical && !scroll.horizontal) return isCrollLockY;
    return false;
}

void LDragHelper::onBeginDrag(engine::PointerEventData& data) {
    CalesCrollLock(data, true);
    if (IsInScrollRect && mScrollRect) mScrollRect->onBeginDrag(data);
    if (IsIgnoreRaycastsOnDrag) mCanvasGroup().blocksRaycasts = false;
    LFrameExtension::DoFrameAction(OnBeginDrag, data);
}

void LDragHelper::onDrag(engine::PointerEventData& data) {
    if (!IsInScrollRect || !mScrollRect) {
        LFrameExtension::DoFrameAction(OnDrag, data);
        return;
    }
    if (IsScrollLock) {
        CalesCrollLock(data, false);
        if (ItemTakesDrag()) {
            LFrameExtension::DoFrameAction(OnDrag, data);
            return;
        }
    }
    mScrollRect->onDrag(data);
}

void LDragHelper::onEndDrag(engine::PointerEventData& data) {
    CalesCrollLock(data, true);
    if (IsInScrollRect && mScrollRect) mScrollRect->onEndDrag(data);
    LFrameExtension::DoFrameAction(OnEndDrag, data);
    // Restored after the callback, so OnEndDrag still runs while the item lets raycasts through.
    if (IsIgnoreRaycastsOnDrag) mCanvasGroup().blocksRaycasts = true;
}

}  // namespace lframe
