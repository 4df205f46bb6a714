// The data of a pointer event: where the pointer is and was, and what it is over and pressed.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/BaseEventData.h"
#include "engine/input/MouseButton.h"
#include "engine/input/RaycastResult.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"

namespace engine {

class Camera;

/// One pointer (the mouse's left, right or middle button, or a finger) as the pointer input
/// module tracks it from frame to frame; handlers receive it with every pointer event.
///
/// Pointer ids: the mouse's buttons are -1 (left), -2 (right), -3 (middle); a finger is its
/// fingerId (the mouse's emulated touch is finger 0). Positions are screen pixels with (0, 0) at
/// the lower-left corner.
///
/// \code
///   void onDrag(engine::PointerEventData& data) override {
///       if (data.button != engine::MouseButton::Left) return;
///       panel_->setAnchoredPosition(panel_->anchoredPosition() + data.delta);
///   }
/// \endcode
class PointerEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    /// -1, -2, -3 the mouse's left, right, middle button; a finger's id.
    int pointerId = -1;
    /// The button (Left for fingers).
    MouseButton button = MouseButton::Left;
    /// Where the pointer is now, in screen pixels.
    glm::vec2 position{0.0f};
    /// The movement since the last frame.
    glm::vec2 delta{0.0f};
    /// Where the press began.
    glm::vec2 pressPosition{0.0f};
    /// The wheel's movement this frame.
    glm::vec2 scrollDelta{0.0f};

    /// The front-most hit under the pointer now, and the one of the press.
    /// The front-most hit under the pointer now.
    RaycastResult pointerCurrentRaycast;
    /// The front-most hit when the press began.
    RaycastResult pointerPressRaycast;
    /// The object the pointer entered last (the deepest one of `hovered`).
    Ref<SceneObject> pointerEnter;
    /// The object that handled the pointer down (or, without one, the one that would take the
    /// click); a release over it is a click.
    Ref<SceneObject> pointerPress;
    /// The pointer down's object last time, kept after release (double clicks).
    Ref<SceneObject> lastPress;
    /// The object under the pointer when it went down, whether or not it handles anything.
    Ref<SceneObject> rawPointerPress;
    /// The object that receives this press's drag events.
    Ref<SceneObject> pointerDrag;
    /// Every object the pointer is over: those that got pointer enter, in that order.
    std::vector<Ref<SceneObject>> hovered;

    /// A release now would be a click (cleared when a drag takes the press over).
    bool eligibleForClick = false;
    /// Between begin drag and end drag.
    bool dragging = false;
    /// Drags begin only beyond the event system's drag threshold; a handler of
    /// initialize-potential-drag may turn this off to drag from the first pixel (sliders).
    bool useDragThreshold = true;
    /// Clicks in a row on the same object, each within 0.3 s of the one before.
    int clickCount = 0;
    /// Unscaled time of the last press, in seconds.
    float clickTime = 0.0f;

    /// Whether it moved since the last frame.
    [[nodiscard]] bool isPointerMoving() const noexcept { return delta != glm::vec2(0.0f); }
    /// Whether the wheel turned this frame.
    [[nodiscard]] bool isScrolling() const noexcept { return scrollDelta != glm::vec2(0.0f); }
    /// The camera of the current hit's raycaster (nullptr for overlay canvases and no hit).
    [[nodiscard]] Camera* enterEventCamera() const;
    /// The camera of the press's hit's raycaster.
    [[nodiscard]] Camera* pressEventCamera() const;
};

}  // namespace engine
