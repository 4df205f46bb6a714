// The engine's input system: turns the host's events into each frame's input state.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/frame/EngineSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"

namespace engine {

class InputFeed;

/// Made and owned by the Engine (Engine::input()) and run as the first system of phases Input
/// and Update. In phase Input of every frame it asks its feeds for their events, then applies
/// every event posted since the last frame to the state (InputState), and the state stays as it
/// is until the next frame. At the end of phase Update it has the current UI event system
/// process that state (EventSystem::processCurrent). Events posted during a frame (by a host
/// between frames, by a test, by a feed) wait for the next phase Input; see InputState for the
/// events that move to a later frame.
///
/// Touch from mouse is on when the app is not run as the authoring environment
/// (AppConfig::isAuthoring): the desktop host then offers its mouse as the first touch too, so
/// code written for a phone works there.
///
/// Main thread only. Events never fail: a release of something not held, a move of a finger not
/// down or an unknown button is ignored.
///
/// \code
///   auto& input = engine.input();
///   input.pressMouse({100, 200});
///   engine.step(1.0 / 60);          // this frame: mouse button 0 down, touch 0 Began
///   input.releaseMouse({100, 200});
///   input.typeText("hi");
///   engine.step(1.0 / 60);          // button up, touch 0 Ended, inputString() == "hi"
/// \endcode
class InputSystem final : public EngineSystem {
public:
    /// Made by the engine; it is the running engine's until it goes.
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// The running engine's (Engine::input()), or nullptr when no engine exists.
    [[nodiscard]] static InputSystem* current() noexcept;

    /// The state of the current frame.
    [[nodiscard]] const InputState& state() const noexcept { return state_; }

    /// Queues `event` for the next phase Input. Main thread.
    void post(InputEvent event);
    /// post(InputEvent::mouseDown(at, button)).
    void pressMouse(glm::vec2 at, MouseButton button = MouseButton::Left);
    /// post(InputEvent::mouseUp(at, button)).
    void releaseMouse(glm::vec2 at, MouseButton button = MouseButton::Left);
    /// post(InputEvent::mouseMove(to)).
    void moveMouse(glm::vec2 to);
    /// post(InputEvent::scroll(delta)).
    void scroll(glm::vec2 delta);
    /// post(InputEvent::keyDown(key)).
    void pressKey(KeyCode key);
    /// post(InputEvent::keyUp(key)).
    void releaseKey(KeyCode key);
    /// post(InputEvent::typed(utf8)).
    void typeText(std::string utf8);
    /// post(InputEvent::touchDown(fingerId, at)).
    void beginTouch(int fingerId, glm::vec2 at);
    /// post(InputEvent::touchMove(fingerId, to)).
    void moveTouch(int fingerId, glm::vec2 to);
    /// post(InputEvent::touchUp(fingerId, at)).
    void endTouch(int fingerId, glm::vec2 at);
    /// post(InputEvent::touchCancel(fingerId)).
    void cancelTouch(int fingerId);
    /// Events posted and not yet applied.
    [[nodiscard]] std::size_t pendingEvents() const noexcept { return pending_.size(); }

    /// Whether the left mouse button is also the first touch.
    [[nodiscard]] bool touchFromMouse() const noexcept { return state_.touchFromMouse(); }
    /// Takes effect from the next frame's touch list.
    void setTouchFromMouse(bool on) noexcept { state_.setTouchFromMouse(on); }

    /// From the next frame on, `feed` is asked for events in every phase Input, after the feeds
    /// added before it. The system does not own feeds: remove one before it goes away.
    void addFeed(InputFeed& feed);
    /// `feed` is no longer asked; a feed that was not added is ignored.
    void removeFeed(InputFeed& feed);

    void runPhase(FramePhase phase) override;

private:
    InputState state_;
    std::deque<InputEvent> pending_;
    std::vector<InputFeed*> feeds_;
};

}  // namespace engine
