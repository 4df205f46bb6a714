/*
 * Answers each static query from the InputState of the current InputSystem. A single helper looks
 * that state up anew on every call and falls back to an empty one, so the queries themselves need
 * no null check.
 */
#include "engine/input/Input.h"

#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

const InputState& state() {
    // Static, because callers receive a reference to it and touches() hands out a view that
    // outlives the call.
    static const InputState kNothing;
    const InputSystem* system = InputSystem::current();
    return system != nullptr ? system->state() : kNothing;
}

// The number is not checked here; one that names no button reaches InputState unchanged.
MouseButton button(int index) noexcept {
    return static_cast<MouseButton>(index);
}

}  // namespace

int Input::touchCount() {
    return state().touchCount();
}

Touch Input::getTouch(int index) {
    auto touches = state().touches();
    // The negative test must precede the cast to an unsigned index. With two touches, both -1 and
    // 2 give a default Touch.
    if (index < 0 || index >= static_cast<int>(touches.size())) return {};
    return touches[static_cast<std::size_t>(index)];
}

std::span<const Touch> Input::touches() {
    return state().touches();
}

glm::vec2 Input::mousePosition() {
    return state().mousePosition();
}

bool Input::getMouseButton(int b) {
    return state().mouseButton(button(b));
}

bool Input::getMouseButtonDown(int b) {
    return state().mouseButtonDown(button(b));
}

bool Input::getMouseButtonUp(int b) {
    return state().mouseButtonUp(button(b));
}

glm::vec2 Input::mouseScrollDelta() {
    return state().scrollDelta();
}

bool Input::touchFromMouse() {
    return state().touchFromMouse();
}

bool Input::getKey(KeyCode key) {
    return state().key(key);
}

bool Input::getKeyDown(KeyCode key) {
    return state().keyDown(key);
}

bool Input::getKeyUp(KeyCode key) {
    return state().keyUp(key);
}

bool Input::anyKey() {
    return state().anyKey();
}

bool Input::anyKeyDown() {
    return state().anyKeyDown();
}

std::string Input::inputString() {
    return state().inputString();
}

}  // namespace engine
