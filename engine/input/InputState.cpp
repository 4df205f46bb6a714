/*
 * Folds host events into the input state of one frame. beginFrame() clears what lasts a single
 * frame, apply() takes the events one by one, and endFrame() builds the touch list; held buttons,
 * keys and fingers carry over between frames. apply() returns false, with the state unchanged, for
 * an event that cannot share a frame with an earlier one, such as a release after its press, so it
 * has to be offered again after the next beginFrame().
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace engine {
namespace {

bool isEnd(TouchPhase phase) noexcept {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

// The range is checked here because Input casts whatever int the game passes to MouseButton; an
// unknown button reads as false.
bool InputState::slot(const Buttons& buttons, MouseButton b) noexcept {
    const int i = static_cast<int>(b);
    return i >= 0 && i < kMouseButtonCount && buttons[static_cast<std::size_t>(i)];
}

bool InputState::bit(const Keys& keys, KeyCode k) noexcept {
    const int i = static_cast<int>(k);
    return i > 0 && i < kKeyCodeCount && keys.test(static_cast<std::size_t>(i));
}

bool InputState::anyKey() const noexcept {
    return keysHeld_.any() || std::ranges::any_of(mouseHeld_, [](bool b) { return b; });
}

bool InputState::anyKeyDown() const noexcept {
    return keysDown_.any() || std::ranges::any_of(mouseDown_, [](bool b) { return b; });
}

void InputState::beginFrame() {
    mouseDown_ = {};
    mouseUp_ = {};
    keysDown_.reset();
    keysUp_.reset();
    scrollDelta_ = glm::vec2(0.0f);
    inputString_.clear();
    // Saved before this frame's events move the mouse, so endFrame() can work out the whole
    // frame's movement.
    mouseAtFrameStart_ = mousePosition_;
    // Lifted fingers stay for the frame they ended in and go now. Erasing must precede the loop
    // below, which would otherwise turn them back into resting touches.
    std::erase_if(fingers_, [](const Touch& t) { return isEnd(t.phase); });
    for (Touch& t : fingers_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
}

// The pointer goes into fingers_ and is not to be used after a finger is added or erased.
Touch* InputState::finger(int id) noexcept {
    auto it = std::ranges::find(fingers_, id, &Touch::fingerId);
    return it != fingers_.end() ? &*it : nullptr;
}

bool InputState::apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::MouseDown:
        case Kind::MouseUp:
        case Kind::MouseMove: return applyMouse(event);
        // Several wheel events in a frame add up: (0, -1) and (0, -2) give (0, -3).
        case Kind::Scroll: scrollDelta_ += event.position; return true;
        case Kind::KeyDown:
        case Kind::KeyUp: return applyKey(event);
        case Kind::Text: inputString_ += event.text; return true;
        case Kind::TouchDown:
        case Kind::TouchMove:
        case Kind::TouchUp:
        case Kind::TouchCancel: return applyTouch(event);
    }
    return true;
}

bool InputState::applyMouse(const InputEvent& event) {
    const int b = static_cast<int>(event.button);
    if (b < 0 || b >= kMouseButtonCount) return true;  // a button we do not track
    const auto i = static_cast<std::size_t>(b);
    if (event.kind == InputEvent::Kind::MouseDown) {
        // Press and release of one button never share a frame, in either order, so game code sees
        // both. Returning here also leaves the mouse position untouched until the event is
        // accepted.
        if (mouseUp_[i]) return false;
        if (!mouseHeld_[i]) mouseHeld_[i] = mouseDown_[i] = true;
    } else if (event.kind == InputEvent::Kind::MouseUp) {
        if (mouseDown_[i]) return false;
        if (mouseHeld_[i]) {
            mouseHeld_[i] = false;
            mouseUp_[i] = true;
        }
    }
    mousePosition_ = event.position;
    return true;
}

bool InputState::applyKey(const InputEvent& event) {
    const int k = static_cast<int>(event.key);
    if (k <= 0 || k >= kKeyCodeCount) return true;
    const auto i = static_cast<std::size_t>(k);
    if (event.kind == InputEvent::Kind::KeyDown) {
        if (keysUp_.test(i)) return false;
        // A held key's auto-repeat is not a new press.
        if (!keysHeld_.test(i)) {
            keysHeld_.set(i);
            keysDown_.set(i);
        }
    } else {
        // A key tapped within one frame still reads as held for that frame; its release has to
        // wait.
        if (keysDown_.test(i)) return false;
        if (keysHeld_.test(i)) {
            keysHeld_.reset(i);
            keysUp_.set(i);
        }
    }
    return true;
}

bool InputState::applyTouch(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    Touch* t = finger(event.fingerId);
    if (event.kind == Kind::TouchDown) {
        // A second down for a finger still on the screen is dropped as handled; only a lifted one
        // has to wait for beginFrame() to remove it.
        if (t != nullptr) return !isEnd(t->phase);  // a lifted finger comes back next frame
        fingers_.push_back({.fingerId = event.fingerId, .position = event.position});
        return true;
    }
    if (t == nullptr || isEnd(t->phase)) return true;  // nothing down to move or lift
    if (event.kind == Kind::TouchMove) {
        // A finger that went down this frame stays Began with no delta and just takes the new
        // position. Otherwise moves add up: x from 100 to 110 to 125 gives 25.
        if (t->phase != TouchPhase::Began) {
            t->deltaPosition += event.position - t->position;
            t->phase = TouchPhase::Moved;
        }
        t->position = event.position;
        return true;
    }
    if (t->phase == TouchPhase::Began) return false;
    if (event.kind == Kind::TouchUp) {
        // The finger may lift away from its last reported position, so the remaining distance
        // still counts.
        t->deltaPosition += event.position - t->position;
        t->position = event.position;
        t->phase = TouchPhase::Ended;
    } else {
        // A cancel event brings no position, so the touch keeps its last one.
        t->phase = TouchPhase::Canceled;
    }
    return true;
}

void InputState::endFrame() {
    touches_.clear();
    const auto left = static_cast<std::size_t>(MouseButton::Left);
    // mouseUp_ is tested too, because the button is no longer held in the frame that must report
    // Ended.
    if (touchFromMouse_ && (mouseHeld_[left] || mouseUp_[left])) {
        Touch t{.fingerId = 0, .position = mousePosition_};
        if (mouseDown_[left]) {
            t.phase = TouchPhase::Began;
        } else {
            t.deltaPosition = mousePosition_ - mouseAtFrameStart_;
            if (mouseUp_[left])
                t.phase = TouchPhase::Ended;
            else
                t.phase =
                    t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        touches_.push_back(t);
    }
    // Real fingers follow the mouse's touch, so while that exists it is at index 0.
    touches_.insert(touches_.end(), fingers_.begin(), fingers_.end());
}

}  // namespace engine
