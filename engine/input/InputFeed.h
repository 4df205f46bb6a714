// A source of input events that the input system asks once per frame.
#pragma once

namespace engine {

class InputSystem;

/// Something that produces input as frames go by: an input script, a recorded session, a test
/// driver. The InputSystem calls feed() at the start of phase Input of every frame, before it
/// builds the frame's state, so what it posts there belongs to this frame. Hosts that receive
/// events from a window post them directly instead (InputSystem::post).
///
/// \code
///   class Jiggle : public engine::InputFeed {
///       void feed(engine::InputSystem& input) override {
///           input.post(engine::InputEvent::mouseMove({engine::Time::frameCount() % 2, 0}));
///       }
///   };
///   Jiggle jiggle;
///   engine.input().addFeed(jiggle);   // remove it before it goes away
/// \endcode
class InputFeed {
public:
    virtual ~InputFeed() = default;
    /// Posts this frame's events to `input` (InputSystem::post); called on the main thread.
    virtual void feed(InputSystem& input) = 0;
};

}  // namespace engine
