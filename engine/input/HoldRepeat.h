// Held keys and buttons that act again while held, at the UI's repeat pace.
#pragma once

namespace engine {

/// Decides, frame by frame, when something held acts: once when it goes down, again after the
/// repeat delay, then at the repeat rate until it is let go. The pace is that of the current
/// event system's input module (PointerInputModule::repeatDelay and inputActionsPerSecond: 0.5 s,
/// then ten times a second, when there is none), read each frame, on unscaled time. A hold that
/// began before the repeater saw it go down (a key already held when a field was focused) never
/// acts.
///
/// \code
///   if (!engine::Input::getKey(engine::KeyCode::Backspace)) repeat_.release();
///   else if (repeat_.tick(engine::Input::getKeyDown(engine::KeyCode::Backspace))) eraseOne();
/// \endcode
class HoldRepeat {
public:
    /// Called in each frame it is held, `wentDown` in the frame it went down; true when it acts
    /// in this frame.
    bool tick(bool wentDown);
    /// The hold ended: the next tick acts only when it goes down again.
    void release() noexcept { count_ = 0; }
    /// Whether a hold is under way (tick() was called since it went down, and not release()).
    [[nodiscard]] bool holding() const noexcept { return count_ > 0; }

private:
    int count_ = 0;
    double last_ = 0.0;
};

}  // namespace engine
