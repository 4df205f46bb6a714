// The standard input module: turns the frame's touches, mouse and keys into UI events.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"

namespace engine {

class PointerEventData;
struct Touch;

/// The input module of an EventSystem (on the same object; adding it adds the event system).
/// Each frame the event system processes, it sends, in this order:
///
/// 1. update-selected to the selected object (the focused input field types here);
/// 2. unless that was used, and with EventSystem::sendNavigationEvents: move from the arrow keys
///    (when one goes down, then repeated after `repeatDelay` seconds every
///    1 / `inputActionsPerSecond` seconds while held), and unless that was used, submit (Return
///    or KeypadEnter going down) and cancel (Escape going down), all to the selected object (a
///    UI control takes a move to select its neighbour that way: Selectable);
/// 3. the pointers: the frame's touches when there are any (the mouse's emulated touch among
///    them), otherwise the mouse's three buttons and its wheel. One press is never delivered
///    twice, as a touch and as a mouse button.
///
/// For each pointer:
/// - press: pointer exit and enter where the hovered object changed, pointer down (to the
///   nearest object at or above the hit with a handler; the pointer's `pointerPress` is that
///   object, or the nearest click handler when no one takes the down), select (the left button
///   and touches select the nearest select handler above the hit, or clear the selection),
///   initialize-potential-drag to the nearest drag handler (`pointerDrag`);
/// - move: pointer exit and enter (the mouse hovers without a press; a finger only while down);
///   once the pointer has moved EventSystem::pixelDragThreshold pixels from its press, begin
///   drag, then drag in every frame it moves (a drag handler that is not the pressed object
///   takes the press over: the pressed object gets pointer up and no click follows);
/// - release: pointer up to the pressed object, pointer click when it is released over the
///   object that got the press (its nearest click handler), drop to the nearest drop handler
///   under the pointer when dragging, end drag; a finger then exits everything it was over;
/// - the wheel: scroll to the nearest scroll handler under the mouse.
/// Enter and exit go to every object between the one hit and the nearest ancestor the old and
/// the new hovered objects share (exits deepest first); the other events bubble
/// (ExecuteEvents::executeHierarchy). Hover is tracked for fingers and the left mouse button;
/// the right and middle buttons press, drag and release where the left one points.
///
/// Every handler call is guarded (ExecuteEvents), so a handler that throws never leaves a
/// press or a drag open. When the module or its event system is disabled, open presses get
/// pointer up, open drags end drag (no click, no drop), and hovered objects get pointer exit.
///
/// \code
///   object->addComponent<engine::PointerInputModule>()->repeatDelay = 0.4f;
/// \endcode
class PointerInputModule final : public Behaviour {
public:
    /// Adding the module adds an EventSystem to its object when there is none.
    using RequiredComponents = engine::RequiredComponents<EventSystem>;

    PointerInputModule();
    ~PointerInputModule() override;
    PointerInputModule(const PointerInputModule&) = delete;
    PointerInputModule& operator=(const PointerInputModule&) = delete;

    /// Repeats per second of a held arrow key, after `repeatDelay`.
    float inputActionsPerSecond = 10.0f;
    /// Seconds an arrow key is held before its move repeats.
    float repeatDelay = 0.5f;

    /// One frame's processing (see the class documentation).
    void process();
    /// Closes every press and drag, exits every hovered object, forgets every pointer.
    void deactivate();
    /// Whether pointer `pointerId` (see trackedPointer) is over an object that got pointer enter;
    /// false for a pointer not tracked.
    [[nodiscard]] bool isPointerOverSceneObject(int pointerId) const;
    /// The tracked pointer of that id (-1, -2, -3 the mouse's buttons; a finger's id), or
    /// nullptr.
    [[nodiscard]] const PointerEventData* pointerData(int pointerId) const;

protected:
    /// Closes every press and drag and exits every hovered object (deactivate()).
    void onDisabled() override;

private:
    [[nodiscard]] EventSystem* system() const;
    [[nodiscard]] bool live() const;
    PointerEventData& pointer(int id, bool& created);
    void forget(int id);
    void raycast(PointerEventData& data);

    bool sendUpdateSelected();
    bool sendMove();
    bool sendSubmitOrCancel();
    bool processTouches();
    void processMouse();
    void processPress(PointerEventData& data, bool pressed, bool released, bool isTouch);
    void press(PointerEventData& data, SceneObject* over, bool isTouch);
    void release(PointerEventData& data, SceneObject* over, bool isTouch);
    void select(PointerEventData& data, SceneObject* over);
    void processMove(PointerEventData& data);
    void processDrag(PointerEventData& data);
    void exitAndEnter(PointerEventData& data, SceneObject* entered);
    void close(PointerEventData& data);

    std::map<int, std::unique_ptr<PointerEventData>> pointers_;
    // Pointers forgotten during a frame's processing; handlers may still hold their data.
    std::vector<std::unique_ptr<PointerEventData>> forgotten_;
    int moveCount_ = 0;
    double nextMoveTime_ = 0.0;
    glm::vec2 lastMove_{0.0f};
};

}  // namespace engine
