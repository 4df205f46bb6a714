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
    /// What the user did.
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

    /// What happened.
    Kind kind = Kind::MouseMove;
    /// Where (pixels), or the wheel's delta for Scroll.
    glm::vec2 position{0.0f};
    /// The button of MouseDown and MouseUp.
    MouseButton button = MouseButton::Left;
    /// The key of KeyDown and KeyUp.
    KeyCode key = KeyCode::None;
    /// The finger of the touch events (ids from 1; 0 is the mouse's touch).
    int fingerId = 0;
    /// The typed text of Text (UTF-8).
    std::string text;

    /// Button `b` pressed at `at`.
    [[nodiscard]] static InputEvent mouseDown(glm::vec2 at, MouseButton b = MouseButton::Left) {
        return {.kind = Kind::MouseDown, .position = at, .button = b};
    }
    /// Button `b` released at `at`.
    [[nodiscard]] static InputEvent mouseUp(glm::vec2 at, MouseButton b = MouseButton::Left) {
        return {.kind = Kind::MouseUp, .position = at, .button = b};
    }
    /// The mouse moved to `to`.
    [[nodiscard]] static InputEvent mouseMove(glm::vec2 to) {
        return {.kind = Kind::MouseMove, .position = to};
    }
    /// The wheel turned by `delta`.
    [[nodiscard]] static InputEvent scroll(glm::vec2 delta) {
        return {.kind = Kind::Scroll, .position = delta};
    }
    /// Key `k` pressed.
    [[nodiscard]] static InputEvent keyDown(KeyCode k) { return {.kind = Kind::KeyDown, .key = k}; }
    /// Key `k` released.
    [[nodiscard]] static InputEvent keyUp(KeyCode k) { return {.kind = Kind::KeyUp, .key = k}; }
    /// Text typed, UTF-8 (malformed bytes are kept as they are; the text field decides).
    [[nodiscard]] static InputEvent typed(std::string utf8) {
        return {.kind = Kind::Text, .text = std::move(utf8)};
    }
    /// Finger `finger` went down at `at`.
    [[nodiscard]] static InputEvent touchDown(int finger, glm::vec2 at) {
        return {.kind = Kind::TouchDown, .position = at, .fingerId = finger};
    }
    /// Finger `finger` moved to `to`.
    [[nodiscard]] static InputEvent touchMove(int finger, glm::vec2 to) {
        return {.kind = Kind::TouchMove, .position = to, .fingerId = finger};
    }
    /// Finger `finger` lifted at `at`.
    [[nodiscard]] static InputEvent touchUp(int finger, glm::vec2 at) {
        return {.kind = Kind::TouchUp, .position = at, .fingerId = finger};
    }
    /// The system took finger `finger` away.
    [[nodiscard]] static InputEvent touchCancel(int finger) {
        return {.kind = Kind::TouchCancel, .fingerId = finger};
    }
};

}  // namespace engine
