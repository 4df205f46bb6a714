// What a host reports: one thing the user did, in the order it happened.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"
#include "engine/input/MouseButton.h"

namespace engine {

/// One host event. Hosts (a window, an input script, a test) post them to the InputSystem,
/// which turns those posted since the last frame into the next frame's InputState. Positions are
/// pixels with (0, 0) at the lower-left corner of the screen, y up.
///
/// \code
///   engine.input().post(engine::InputEvent::mouseDown({640, 360}));
///   engine.input().post(engine::InputEvent::typed("héllo"));
/// \endcode
struct InputEvent {
    enum class Kind : int {
        MouseDown,
        MouseUp,
        MouseMove,
        /// The wheel: `position` holds the delta (x sideways, y up/away from the user).
        Scroll,
        KeyDown,
        KeyUp,
        /// Text typed (UTF-8), as the keyboard layout or IME produced it.
        Text,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
    };

    Kind kind = Kind::MouseMove;
    glm::vec2 position{0.0f};
    MouseButton button = MouseButton::Left;
    KeyCode key = KeyCode::None;
    int fingerId = 0;
    std::string text;

    [[nodiscard]] static InputEvent mouseDown(glm::vec2 at, MouseButton b = MouseButton::Left) {
        return {.kind = Kind::MouseDown, .position = at, .button = b};
    }
    [[nodiscard]] static InputEvent mouseUp(glm::vec2 at, MouseButton b = MouseButton::Left) {
        return {.kind = Kind::MouseUp, .position = at, .button = b};
    }
    [[nodiscard]] static InputEvent mouseMove(glm::vec2 to) {
        return {.kind = Kind::MouseMove, .position = to};
    }
    [[nodiscard]] static InputEvent scroll(glm::vec2 delta) {
        return {.kind = Kind::Scroll, .position = delta};
    }
    [[nodiscard]] static InputEvent keyDown(KeyCode k) { return {.kind = Kind::KeyDown, .key = k}; }
    [[nodiscard]] static InputEvent keyUp(KeyCode k) { return {.kind = Kind::KeyUp, .key = k}; }
    [[nodiscard]] static InputEvent typed(std::string utf8) {
        return {.kind = Kind::Text, .text = std::move(utf8)};
    }
    [[nodiscard]] static InputEvent touchDown(int finger, glm::vec2 at) {
        return {.kind = Kind::TouchDown, .position = at, .fingerId = finger};
    }
    [[nodiscard]] static InputEvent touchMove(int finger, glm::vec2 to) {
        return {.kind = Kind::TouchMove, .position = to, .fingerId = finger};
    }
    [[nodiscard]] static InputEvent touchUp(int finger, glm::vec2 at) {
        return {.kind = Kind::TouchUp, .position = at, .fingerId = finger};
    }
    [[nodiscard]] static InputEvent touchCancel(int finger) {
        return {.kind = Kind::TouchCancel, .fingerId = finger};
    }
};

}  // namespace engine
