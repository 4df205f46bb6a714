// The input of one frame: touches, mouse, keys, typed text, with what changed this frame.
#pragma once

#include <array>
#include <bitset>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/MouseButton.h"
#include "engine/input/Touch.h"

namespace engine {

/// The state of every input device for one frame, built by the InputSystem in phase Input
/// from the host's events and unchanged until the next frame's phase Input. Game code reads it
/// through engine::Input.
///
/// Edges ("down this frame", "up this frame", a touch's Began and Ended) last exactly one
/// frame. A frame never shows a press and its release at once: when the host reports both
/// within one frame, the release and everything reported after it move to the next frame, so a
/// quick tap is a frame with the press and a frame with the release, and no click is lost.
///
/// Touch from mouse: when it is on (the desktop host, outside the authoring environment), the
/// left mouse button is also the first touch of the list, finger 0: Began the frame it goes
/// down, Moved or Stationary while held, Ended the frame it goes up.
///
/// \code
///   const engine::InputState& in = engine.input().state();
///   if (in.mouseButtonDown(engine::MouseButton::Left)) aimAt(in.mousePosition());
/// \endcode
class InputState {
public:
    /// The touches of this frame: the mouse's emulated touch first, then the fingers in the order
    /// they went down (a finger that Ended or was Canceled is listed in that frame only).
    [[nodiscard]] std::span<const Touch> touches() const noexcept { return touches_; }
    /// The number of touches().
    [[nodiscard]] int touchCount() const noexcept { return static_cast<int>(touches_.size()); }

    /// The mouse's position in screen pixels (lower-left origin).
    [[nodiscard]] glm::vec2 mousePosition() const noexcept { return mousePosition_; }
    /// Held this frame.
    [[nodiscard]] bool mouseButton(MouseButton b) const noexcept { return slot(mouseHeld_, b); }
    /// Went down this frame.
    [[nodiscard]] bool mouseButtonDown(MouseButton b) const noexcept { return slot(mouseDown_, b); }
    /// Went up this frame.
    [[nodiscard]] bool mouseButtonUp(MouseButton b) const noexcept { return slot(mouseUp_, b); }
    /// The wheel's movement this frame (x sideways, y up/away from the user).
    [[nodiscard]] glm::vec2 scrollDelta() const noexcept { return scrollDelta_; }

    /// Held this frame.
    [[nodiscard]] bool key(KeyCode k) const noexcept { return bit(keysHeld_, k); }
    /// Went down this frame.
    [[nodiscard]] bool keyDown(KeyCode k) const noexcept { return bit(keysDown_, k); }
    /// Went up this frame.
    [[nodiscard]] bool keyUp(KeyCode k) const noexcept { return bit(keysUp_, k); }
    /// Any key or mouse button held this frame.
    [[nodiscard]] bool anyKey() const noexcept;
    /// Any key or mouse button that went down this frame.
    [[nodiscard]] bool anyKeyDown() const noexcept;
    /// The text typed this frame (UTF-8), in order.
    [[nodiscard]] const std::string& inputString() const noexcept { return inputString_; }

    /// Whether the left mouse button is also the first touch (see the class documentation).
    [[nodiscard]] bool touchFromMouse() const noexcept { return touchFromMouse_; }
    /// Takes effect from the next frame's touch list.
    void setTouchFromMouse(bool on) noexcept { touchFromMouse_ = on; }

    /// Starts a new frame: edges cleared, fingers that ended dropped, the others Stationary.
    void beginFrame();
    /// Applies one event. False, with nothing changed, when the event belongs to a later frame
    /// (the release of a press of this frame, or the reverse).
    [[nodiscard]] bool apply(const InputEvent& event);
    /// Completes the frame's touch list.
    void endFrame();

private:
    using Buttons = std::array<bool, kMouseButtonCount>;
    using Keys = std::bitset<kKeyCodeCount>;

    [[nodiscard]] static bool slot(const Buttons& buttons, MouseButton b) noexcept;
    [[nodiscard]] static bool bit(const Keys& keys, KeyCode k) noexcept;
    [[nodiscard]] bool applyMouse(const InputEvent& event);
    [[nodiscard]] bool applyKey(const InputEvent& event);
    [[nodiscard]] bool applyTouch(const InputEvent& event);
    [[nodiscard]] Touch* finger(int id) noexcept;

    std::vector<Touch> touches_;
    std::vector<Touch> fingers_;
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseAtFrameStart_{0.0f};
    Buttons mouseHeld_{};
    Buttons mouseDown_{};
    Buttons mouseUp_{};
    glm::vec2 scrollDelta_{0.0f};
    Keys keysHeld_;
    Keys keysDown_;
    Keys keysUp_;
    std::string inputString_;
    bool touchFromMouse_ = false;
};

}  // namespace engine
