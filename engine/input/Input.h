// engine::Input: what game code asks about touches, the mouse and the keyboard this frame.
#pragma once

#include <span>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"
#include "engine/input/MouseButton.h"
#include "engine/input/Touch.h"

namespace engine {

/// Static reads of the running engine's input state for this frame (InputState, built in phase
/// Input by the InputSystem). Everything reads as nothing held, no touches, position (0, 0) when
/// no engine exists.
///
/// \code
///   void onUpdate() override {
///       if (engine::Input::touchCount() > 0 &&
///           engine::Input::getTouch(0).phase == engine::TouchPhase::Began)
///           jump();
///       if (engine::Input::getKeyUp(engine::KeyCode::Escape)) back();   // also the back button
///       if (engine::Input::getMouseButtonDown(0)) fireAt(engine::Input::mousePosition());
///   }
/// \endcode
class Input {
public:
    /// How many touches this frame lists (the mouse's emulated touch among them).
    [[nodiscard]] static int touchCount();
    /// The touch at `index` of this frame's list; a default Touch for an index out of range.
    [[nodiscard]] static Touch getTouch(int index);
    /// This frame's touches (InputState::touches()); valid until the next frame.
    [[nodiscard]] static std::span<const Touch> touches();

    /// The mouse's position in screen pixels (lower-left origin).
    [[nodiscard]] static glm::vec2 mousePosition();
    /// Held this frame. `button` 0 left, 1 right, 2 middle.
    [[nodiscard]] static bool getMouseButton(int button);
    /// Went down this frame; false for a button number other than 0, 1, 2.
    [[nodiscard]] static bool getMouseButtonDown(int button);
    /// Went up this frame; false for a button number other than 0, 1, 2.
    [[nodiscard]] static bool getMouseButtonUp(int button);
    /// The wheel's movement this frame (x sideways, y up/away from the user).
    [[nodiscard]] static glm::vec2 mouseScrollDelta();
    /// A mouse is there: the engine's hosts are desktop programs.
    [[nodiscard]] static bool mousePresent() { return true; }
    /// Whether the mouse also stands for the first touch (InputSystem).
    [[nodiscard]] static bool touchFromMouse();

    /// Held this frame.
    [[nodiscard]] static bool getKey(KeyCode key);
    /// Went down this frame (a key repeat is not a new press).
    [[nodiscard]] static bool getKeyDown(KeyCode key);
    /// Went up this frame.
    [[nodiscard]] static bool getKeyUp(KeyCode key);
    /// Any key or mouse button held.
    [[nodiscard]] static bool anyKey();
    /// Any key or mouse button that went down this frame.
    [[nodiscard]] static bool anyKeyDown();
    /// The text typed this frame (UTF-8).
    [[nodiscard]] static std::string inputString();
};

}  // namespace engine
