/*
 * Turns polled keys, touches and mouse state into events for handlers on scene objects. process()
 * runs one frame: keyboard events go to the selected object, then either the touches or the mouse
 * buttons pass through raycast, press or release, hover and drag. What must last between frames,
 * such as the pressed, dragged and hovered objects, sits in one PointerEventData per id in
 * pointers_. A handler may disable the module midway, so live() is asked again between events, and
 * dropped pointer data waits in forgotten_ until a process() call ends.
 */
#include "engine/input/PointerInputModule.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/frame/FrameLoop.h"
#include "engine/input/AxisEventData.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/Raycaster.h"

namespace engine {
namespace {

using Kind = EventTriggerType;

// Button b has id -1 - b. Negative ids keep the mouse apart from fingers, whose ids start at 0, in
// the shared pointers_ map.
constexpr int kMouseIds[kMouseButtonCount] = {-1, -2, -3};
// Two presses of the same object closer than this are a double click.
constexpr float kDoubleClickSeconds = 0.3f;
// The manual clock's sums may fall a hair short of a repeat time.
constexpr double kTimeTolerance = 1e-6;

double unscaledNow() {
    return FrameLoop::instance().time().unscaledTime;
}

// One active, enabled handler that agrees is enough; disabled ones are passed over.
bool canBeSelected(const SceneObject& object) {
    for (Component* c : object.components()) {
        auto* handler = dynamic_cast<SelectHandler*>(c);
        if (handler != nullptr && c->isActiveAndEnabled() && handler->canBeSelected()) return true;
    }
    return false;
}

/// The nearest object at or above both `a` and `b`, or nullptr.
SceneObject* commonRoot(SceneObject* a, SceneObject* b) {
    // For each step up from a, the chain above b is searched, so the first match is the deepest
    // shared object. If either argument is null the result is nullptr, which makes exitAndEnter()
    // walk up to the root.
    for (SceneObject* x = a; x != nullptr; x = x->parent())
        for (SceneObject* y = b; y != nullptr; y = y->parent())
            if (x == y) return x;
    return nullptr;
}

// The longer axis wins and a tie goes to the vertical one: Right and Up held together give (1, 1),
// which yields Up.
MoveDirection directionOf(glm::vec2 v) {
    if (v == glm::vec2(0.0f)) return MoveDirection::None;
    if (std::abs(v.x) > std::abs(v.y))
        return v.x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    return v.y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}

}  // namespace

// Defined here, like the destructor, because the header only forward-declares PointerEventData and
// unique_ptr needs the complete type to delete it.
PointerInputModule::PointerInputModule() = default;
PointerInputModule::~PointerInputModule() = default;

EventSystem* PointerInputModule::system() const {
    return sceneObject().getComponent<EventSystem>();
}

bool PointerInputModule::live() const {
    if (!isAlive() || !isActiveAndEnabled()) return false;
    EventSystem* es = system();
    return es != nullptr && es == EventSystem::current();
}

// A null slot after operator[] means the id is new; the caller then seeds the position. The
// reference outlasts later insertions because the map owns the data through unique_ptr, which
// processMouse() relies on while it gathers three of them.
PointerEventData& PointerInputModule::pointer(int id, bool& created) {
    auto& slot = pointers_[id];
    created = slot == nullptr;
    if (created) {
        slot = std::make_unique<PointerEventData>(system());
        slot->pointerId = id;
    }
    slot->reset();
    return *slot;
}

// Keeps the data alive, since a caller may still be using it. The id can be missing already when a
// handler caused deactivate() during the release.
void PointerInputModule::forget(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    forgotten_.push_back(std::move(it->second));
    pointers_.erase(it);
}

// The result is borrowed: a finger's data is destroyed at the end of the process() call that
// handles its release.
const PointerEventData* PointerInputModule::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() ? it->second.get() : nullptr;
}

bool PointerInputModule::isPointerOverSceneObject(int pointerId) const {
    const PointerEventData* data = pointerData(pointerId);
    return data != nullptr && data->pointerEnter;
}

void PointerInputModule::raycast(PointerEventData& data) {
    std::vector<RaycastResult> hits;
    system()->raycastAll(data.position, hits);
    // With no valid hit an empty result is stored, so last frame's hit does not linger.
    auto first = std::ranges::find_if(hits, [](const RaycastResult& h) { return h.isValid(); });
    data.pointerCurrentRaycast = first != hits.end() ? *first : RaycastResult{};
}

void PointerInputModule::process() {
    if (!live()) return;
    const bool used = sendUpdateSelected();
    EventSystem* es = system();
    // Operand order matters: a used update-selected event stops navigation, a used move stops
    // submit and cancel, and live() is asked again because the move's handler may have disabled
    // the module.
    if (live() && es->sendNavigationEvents && !used && !sendMove() && live()) sendSubmitOrCancel();
    // processTouches() returns true whenever the frame had touches, whether or not a handler used
    // them, and that keeps the mouse out.
    if (live() && !processTouches() && live()) processMouse();
    forgotten_.clear();
}

bool PointerInputModule::sendUpdateSelected() {
    EventSystem* es = system();
    SceneObject* selected = es->currentSelectedSceneObject();
    if (selected == nullptr) return false;
    BaseEventData data(es);
    ExecuteEvents::execute(selected, data, Kind::UpdateSelected);
    return data.used();
}

bool PointerInputModule::sendMove() {
    const glm::vec2 move(static_cast<float>(Input::getKey(KeyCode::RightArrow)) -
                             static_cast<float>(Input::getKey(KeyCode::LeftArrow)),
                         static_cast<float>(Input::getKey(KeyCode::UpArrow)) -
                             static_cast<float>(Input::getKey(KeyCode::DownArrow)));
    // Opposite keys cancel out, so Left and Right together count as no key and restart the repeat
    // count.
    if (move == glm::vec2(0.0f)) {
        moveCount_ = 0;
        return false;
    }
    const bool pressedNow =
        Input::getKeyDown(KeyCode::RightArrow) || Input::getKeyDown(KeyCode::LeftArrow) ||
        Input::getKeyDown(KeyCode::UpArrow) || Input::getKeyDown(KeyCode::DownArrow);
    // From (1, 0) to (1, 1) the dot product is 1, still the same way; from (1, 0) to (0, 1) it is
    // 0, a new direction.
    const bool sameWay = glm::dot(move, lastMove_) > 0.0f;
    const double now = unscaledNow();
    if (!pressedNow) {
        // The first repeat waits longer than the ones after it, as keyboards do.
        const double wait =
            sameWay && moveCount_ == 1
                ? static_cast<double>(repeatDelay)
                : 1.0 / static_cast<double>(std::max(inputActionsPerSecond, 0.001f));
        // Despite its name, nextMoveTime_ holds the time of the last move sent. With the defaults,
        // a key pressed at 0 s sends a move then, the next at 0.5 s, and further ones at 0.6 s,
        // 0.7 s and so on, as frames allow.
        if (now + kTimeTolerance < nextMoveTime_ + wait) return false;
    }
    EventSystem* es = system();
    AxisEventData data(es);
    data.moveVector = move;
    data.moveDir = directionOf(move);
    ExecuteEvents::execute(es->currentSelectedSceneObject(), data, Kind::Move);
    // After a turn the count becomes 1, so the longer repeatDelay applies again before the next
    // repeat.
    if (!sameWay) moveCount_ = 0;
    ++moveCount_;
    nextMoveTime_ = now;
    lastMove_ = move;
    return data.used();
}

bool PointerInputModule::sendSubmitOrCancel() {
    EventSystem* es = system();
    BaseEventData data(es);
    if (Input::getKeyDown(KeyCode::Return) || Input::getKeyDown(KeyCode::KeypadEnter))
        ExecuteEvents::execute(es->currentSelectedSceneObject(), data, Kind::Submit);
    if (Input::getKeyDown(KeyCode::Escape) && live())
        ExecuteEvents::execute(es->currentSelectedSceneObject(), data, Kind::Cancel);
    return data.used();
}

bool PointerInputModule::processTouches() {
    const auto span = Input::touches();
    // A copy, so the loop does not depend on Input's storage while handlers run.
    const std::vector<Touch> touches(span.begin(), span.end());
    if (touches.empty()) return false;
    // The mouse's pointers leave what they hovered while fingers (or the mouse's own touch)
    // have the UI, so an object is never entered twice by one hand.
    for (int id : kMouseIds)
        if (auto it = pointers_.find(id); it != pointers_.end()) exitAndEnter(*it->second, nullptr);
    for (const Touch& touch : touches) {
        if (!live()) break;
        bool created = false;
        PointerEventData& data = pointer(touch.fingerId, created);
        // A finger first seen midway, say as Moved, is pressed now, so its later release has a
        // press to match. One first seen as Ended is pressed and released in the same frame.
        const bool pressed = created || touch.phase == TouchPhase::Began;
        const bool released =
            touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        if (created) data.position = touch.position;
        // Must precede the position update: going from (100, 50) to (104, 50) gives (4, 0).
        data.delta = pressed ? glm::vec2(0.0f) : touch.position - data.position;
        data.position = touch.position;
        data.button = MouseButton::Left;
        data.scrollDelta = glm::vec2(0.0f);
        // A canceled finger points at nothing, so its release is not aimed at whatever lies under
        // it.
        if (touch.phase == TouchPhase::Canceled)
            data.pointerCurrentRaycast = RaycastResult{};
        else
            raycast(data);
        processPress(data, pressed, released, true);
        if (released) {
            forget(touch.fingerId);
        } else if (live()) {
            processMove(data);
            if (live()) processDrag(data);
        }
    }
    return true;
}

void PointerInputModule::processMouse() {
    bool created = false;
    PointerEventData& left = pointer(kMouseIds[0], created);
    const glm::vec2 position = Input::mousePosition();
    // Seeding the position makes the first delta zero instead of a jump from the default position.
    if (created) left.position = position;
    left.delta = position - left.position;
    left.position = position;
    left.scrollDelta = Input::mouseScrollDelta();
    left.button = MouseButton::Left;
    raycast(left);
    PointerEventData* buttons[kMouseButtonCount] = {&left, nullptr, nullptr};
    // The other buttons copy the left one's position and hit, so one raycast serves the frame and
    // the three agree on the target.
    for (int b = 1; b < kMouseButtonCount; ++b) {
        PointerEventData& other = pointer(kMouseIds[b], created);
        other.position = left.position;
        other.delta = left.delta;
        other.scrollDelta = left.scrollDelta;
        other.pointerCurrentRaycast = left.pointerCurrentRaycast;
        other.button = static_cast<MouseButton>(b);
        buttons[b] = &other;
    }
    for (int b = 0; b < kMouseButtonCount && live(); ++b) {
        PointerEventData& data = *buttons[b];
        processPress(data, Input::getMouseButtonDown(b), Input::getMouseButtonUp(b), false);
        // Hover belongs to the left pointer and is brought up to date before the right and middle
        // buttons are handled.
        if (b == 0 && live()) processMove(data);
        if (live()) processDrag(data);
    }
    if (live() && left.isScrolling())
        ExecuteEvents::executeHierarchy(left.pointerCurrentRaycast.sceneObject.get(), left,
                                        Kind::Scroll);
}

void PointerInputModule::processPress(PointerEventData& data, bool pressed, bool released,
                                      bool isTouch) {
    // Read once, so a press and release in the same frame share one target, with down sent before
    // up.
    SceneObject* over = data.pointerCurrentRaycast.sceneObject.get();
    if (pressed) press(data, over, isTouch);
    if (released && live()) release(data, over, isTouch);
}

void PointerInputModule::press(PointerEventData& data, SceneObject* over, bool isTouch) {
    data.eligibleForClick = true;
    data.delta = glm::vec2(0.0f);
    data.dragging = false;
    // Set before the handlers run, so one that clears it on pointer down or
    // initialize-potential-drag lets this press drag without a threshold.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Only fingers and the left button hover; the others press where the left one points.
    if (isTouch || data.button == MouseButton::Left) exitAndEnter(data, over);
    if (!live()) return;

    SceneObject* pressed = ExecuteEvents::executeHierarchy(over, data, Kind::PointerDown);
    if (!live()) return;
    // An object that handles clicks but not pointer down still becomes pointerPress, which
    // release() needs to send the click.
    if (pressed == nullptr) pressed = ExecuteEvents::getEventHandler(over, Kind::PointerClick);
    const auto now = static_cast<float>(unscaledNow());
    // Compared before lastPress is overwritten below. Times run from press to press: presses of
    // one object at 10.0 s and 10.2 s count 1 and 2, and another at 10.6 s starts again at 1.
    if (pressed != nullptr && pressed == data.lastPress.get() &&
        now - data.clickTime < kDoubleClickSeconds)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;
    if (data.pointerPress.get() != pressed) data.lastPress = data.pointerPress;
    data.pointerPress = pressed;
    data.rawPointerPress = over;

    if (data.button == MouseButton::Left) select(data, over);
    if (!live()) return;
    data.pointerDrag = ExecuteEvents::getEventHandler(over, Kind::Drag);
    if (data.pointerDrag)
        ExecuteEvents::execute(data.pointerDrag.get(), data, Kind::InitializePotentialDrag);
}

void PointerInputModule::select(PointerEventData& data, SceneObject* over) {
    SceneObject* target = ExecuteEvents::getEventHandler(over, Kind::Select);
    // An unwilling target is not replaced by one further up; the selection is cleared instead.
    if (target != nullptr && !canBeSelected(*target)) target = nullptr;
    EventSystem* es = system();
    // Pressing the object that is already selected leaves the selection alone.
    if (target != es->currentSelectedSceneObject()) es->setSelectedSceneObject(target, &data);
}

void PointerInputModule::release(PointerEventData& data, SceneObject* over, bool isTouch) {
    SceneObject* pressed = data.pointerPress.get();
    ExecuteEvents::execute(pressed, data, Kind::PointerUp);
    if (!live()) return;
    SceneObject* clickHandler = ExecuteEvents::getEventHandler(over, Kind::PointerClick);
    // Read again because the pointer-up handler may have changed or destroyed the pressed object.
    pressed = data.pointerPress.get();
    // eligibleForClick is false here once processDrag() has handed the press to another object.
    if (pressed != nullptr && pressed == clickHandler && data.eligibleForClick)
        ExecuteEvents::execute(pressed, data, Kind::PointerClick);
    if (!live()) return;
    // Remembered for both events below: drop reaches the target first, then end drag reaches the
    // dragged object, provided it survived the drop.
    const bool dragged = data.dragging && data.pointerDrag;
    if (dragged) ExecuteEvents::executeHierarchy(over, data, Kind::Drop);
    if (!live()) return;
    data.eligibleForClick = false;
    // Kept so that the next press() can recognise a double click.
    if (data.pointerPress) data.lastPress = data.pointerPress;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    if (dragged && data.pointerDrag)
        ExecuteEvents::execute(data.pointerDrag.get(), data, Kind::EndDrag);
    data.dragging = false;
    data.pointerDrag = nullptr;
    if (!live()) return;
    if (isTouch) {
        exitAndEnter(data, nullptr);
    } else if (data.button == MouseButton::Left && over != data.pointerEnter.get()) {
        // Leaving everything first means that ancestors shared by the old and new objects also get
        // an exit and a fresh enter, unlike in processMove().
        exitAndEnter(data, nullptr);
        exitAndEnter(data, over);
    }
}

void PointerInputModule::processMove(PointerEventData& data) {
    exitAndEnter(data, data.pointerCurrentRaycast.sceneObject.get());
}

void PointerInputModule::processDrag(PointerEventData& data) {
    if (!data.isPointerMoving() || !data.pointerDrag) return;
    if (!data.dragging) {
        const auto threshold = static_cast<float>(system()->pixelDragThreshold);
        const glm::vec2 moved = data.pressPosition - data.position;
        // Squared lengths avoid a root. With a threshold of 10, a move of (6, 7) gives 85 < 100
        // and waits, while (6, 8) gives 100 and starts the drag.
        if (data.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
        ExecuteEvents::execute(data.pointerDrag.get(), data, Kind::BeginDrag);
        if (!live()) return;
        data.dragging = true;
    }
    // Covers, for example, a button inside a scrolling list. Clearing pointerPress makes this
    // happen once per press; when both are the same object, the press stays open and can still
    // click.
    if (data.pointerPress && data.pointerPress.get() != data.pointerDrag.get()) {
        // The drag takes the press over: no click follows this press.
        ExecuteEvents::execute(data.pointerPress.get(), data, Kind::PointerUp);
        if (!live()) return;
        data.eligibleForClick = false;
        data.lastPress = data.pointerPress;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::execute(data.pointerDrag.get(), data, Kind::Drag);
}

void PointerInputModule::exitAndEnter(PointerEventData& data, SceneObject* entered) {
    // pointerEnter also reads as null when the hovered object was destroyed; its surviving
    // ancestors are still in hovered and must get their exit before anything new is entered.
    if (entered == nullptr || !data.pointerEnter) {
        // Everything is left: the deepest first, up the tree, then whatever else was entered
        // (objects moved elsewhere since).
        std::vector<Ref<SceneObject>> order;
        for (SceneObject* t = data.pointerEnter.get(); t != nullptr; t = t->parent())
            if (std::ranges::find(data.hovered, Ref<SceneObject>(t)) != data.hovered.end())
                order.emplace_back(t);
        for (const Ref<SceneObject>& h : data.hovered)
            if (h && std::ranges::find(order, h) == order.end()) order.push_back(h);
        // State is cleared before the events go out, so a handler that triggers deactivate() does
        // not cause second exits.
        data.hovered.clear();
        data.pointerEnter = nullptr;
        for (const Ref<SceneObject>& h : order)
            ExecuteEvents::execute(h.get(), data, Kind::PointerExit);
        if (entered == nullptr) return;
    }
    if (data.pointerEnter.get() == entered) return;
    // Moving from Panel/A/Icon to Panel/B exits Icon and A and enters B; Panel, the common object,
    // hears nothing. Moving from Icon up to A just exits Icon.
    SceneObject* common = commonRoot(data.pointerEnter.get(), entered);
    for (SceneObject* t = data.pointerEnter.get(); t != nullptr && t != common; t = t->parent()) {
        std::erase_if(data.hovered, [t](const Ref<SceneObject>& h) { return h.get() == t; });
        ExecuteEvents::execute(t, data, Kind::PointerExit);
    }
    data.pointerEnter = entered;
    for (SceneObject* t = entered; t != nullptr && t != common; t = t->parent()) {
        // Recorded before the event, so if the handler disables the module this object still gets
        // its exit.
        data.hovered.emplace_back(t);
        ExecuteEvents::execute(t, data, Kind::PointerEnter);
    }
}

// Ends a pointer without click or drop. There are no live() checks, because this runs while the
// module is shutting down and the closing events must still go out.
void PointerInputModule::close(PointerEventData& data) {
    if (SceneObject* pressed = data.pointerPress.get())
        ExecuteEvents::execute(pressed, data, Kind::PointerUp);
    if (data.dragging && data.pointerDrag)
        ExecuteEvents::execute(data.pointerDrag.get(), data, Kind::EndDrag);
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.dragging = false;
    data.pointerDrag = nullptr;
    exitAndEnter(data, nullptr);
}

void PointerInputModule::deactivate() {
    if (pointers_.empty()) return;
    // Taking the map first means that a handler calling deactivate() again finds nothing to close.
    // The clear() is needed because a moved-from map has unspecified contents.
    auto pointers = std::move(pointers_);
    pointers_.clear();
    for (auto& [id, data] : pointers) {
        close(*data);
        // Handlers up the stack (a release being delivered) may still hold this pointer.
        forgotten_.push_back(std::move(data));
    }
}

void PointerInputModule::onDisabled() {
    deactivate();
}

}  // namespace engine
