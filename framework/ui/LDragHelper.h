// LDragHelper: drag callbacks for a UI item, sharing drags with the scroll view it sits in.
#pragma once

#include "core/FrameAction.h"
#include "core/LBehaviour.h"
#include "engine/input/EventHandlers.h"
#include "engine/object/Ref.h"

namespace engine {
class CanvasGroup;
class PointerEventData;
class ScrollRect;
class SceneObject;
}  // namespace engine

namespace lframe {

/// Gives an item its drag callbacks `OnBeginDrag`, `OnDrag` and `OnEndDrag`.
///
/// - Outside a scroll view (or without `IsInScrollRect`) every drag event is the item's.
/// - With `IsInScrollRect` the enclosing scroll view (found before the first frame) gets the
///   drags as if the item were not there, so a list of draggable items still scrolls. With
///   `IsScrollLock` as well, on a view that scrolls along one axis only, the first movement
///   beyond `ScrollDistance` pixels from the press decides the whole drag: across the scroll
///   direction it is an item drag (OnDrag, the view stays still), along it the view scrolls.
///   Begin and end drag reach both the view and the callbacks.
/// - With `IsIgnoreRaycastsOnDrag` the item's canvas group stops blocking raycasts while it is
///   dragged, so the drop lands on what lies under it.
///
/// \code
///   auto& drag = *lframe::LDragHelper::AttachTo(*card);
///   drag.IsInScrollRect = true;
///   drag.IsScrollLock = true;
///   drag.OnDrag = [](engine::PointerEventData& e) { Move(e.delta); };
/// \endcode
class LDragHelper : public LBehaviour,
                    public engine::BeginDragHandler,
                    public engine::DragHandler,
                    public engine::EndDragHandler {
public:
    FrameAction<engine::PointerEventData&> OnBeginDrag;
    FrameAction<engine::PointerEventData&> OnEndDrag;
    FrameAction<engine::PointerEventData&> OnDrag;
    engine::Ref<engine::ScrollRect> mScrollRect;
    bool IsIgnoreRaycastsOnDrag = false;
    bool IsInScrollRect = false;
    bool IsScrollLock = false;
    /// Pixels the pointer moves from its press before a drag is decided.
    float ScrollDistance = 10.0f;
    /// The current drag is the item's on a vertical view / on a horizontal view.
    bool isCrollLockX = false;
    bool isCrollLockY = false;

    /// The LDragHelper of `target`, added when missing.
    static engine::Ref<LDragHelper> AttachTo(engine::SceneObject& target);
    /// The canvas group on this object, added when missing.
    [[nodiscard]] engine::CanvasGroup& mCanvasGroup();
    /// With `isReset` clears the decision; otherwise decides once the pointer has moved beyond
    /// `ScrollDistance` from its press, and keeps that decision for the rest of the drag.
    void CalesCrollLock(const engine::PointerEventData& data, bool isReset);

    void onBeginDrag(engine::PointerEventData& data) override;
    void onDrag(engine::PointerEventData& data) override;
    void onEndDrag(engine::PointerEventData& data) override;

protected:
    void OnLogicStart() override;

private:
    [[nodiscard]] bool ItemTakesDrag() const;
};

}  // namespace lframe
