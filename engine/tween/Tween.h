// Tweens and timers: values that move over time, and calls made when time has passed.
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class Object;

namespace detail {
struct TweenState;
}

/// A handle to a running tween or timer. Tweens advance in phase DelayedCalls of every frame
/// (after the due delayed calls), on scaled game time unless setRealTime(true) puts them on
/// real time (Time::unscaledTime: the time scale does not reach them).
///
/// - Every tween has an owner, the object it animates or the component that started it. When
///   the owner is destroyed the tween stops at its next update without calling anything.
/// - A tween started during a frame counts its time from that frame: a 5-second tween started
///   at game time t ends in the first frame whose game time reaches t + 5.
/// - A cycle lasts `duration` seconds; a tween runs one cycle unless setLoops() asks for more
///   (or -1: endless). At the end of each cycle the value reaches its end, onStepComplete runs,
///   and after the last cycle onComplete runs and the tween ends. A frame that spans several
///   cycles runs each one's end in turn. A duration at or below 0 ends a cycle every update.
/// - kill() stops a tween without calling anything; complete() jumps to the end of the last
///   cycle (final value, then onComplete); on an endless tween complete() only stops it.
/// - An exception escaping a callback is logged and ends that tween.
/// - Handles are cheap to copy; an empty handle (default-made) answers false and ignores calls.
///
/// \code
///   // a bar filled 0 -> 1 over 5 s with the default easing, then the form shows
///   engine::Tween::to(bar, 0.0f, 1.0f, 5.0f, [&bar](float v) { bar.setFillAmount(v); })
///       .onComplete([this] { showForm(); });
///   auto blink = engine::Tween::repeatForever(*this, 0.5f, [this] { toggleCursor(); });
///   auto lock = engine::Tween::delayedCall(*this, 0.3f, [this] { unlock(); }).setRealTime(true);
///   if (lock.isRunning()) lock.kill();
/// \endcode
class Tween {
public:
    Tween() = default;

    /// `setter` gets from + (to − from) × ease(progress) at every update, `to` at the end.
    static Tween to(const Object& owner, float from, float to, float duration,
                    std::function<void(float)> setter);
    /// `onProgress` gets ease(progress) (0..1 for curves that stay inside) at every update.
    static Tween progress(const Object& owner, float duration,
                          std::function<void(float)> onProgress);
    /// One call of `callback` after `seconds`.
    static Tween delayedCall(const Object& owner, float seconds, std::function<void()> callback);
    /// Calls `onCycle` at the end of every `interval` seconds until killed.
    static Tween repeatForever(const Object& owner, float interval, std::function<void()> onCycle);

    /// The easing curve of the value (Ease.h).
    Tween& setEase(Ease ease);
    /// true: runs on real time (the time scale does not reach it); false: on scaled game time.
    Tween& setRealTime(bool realTime);
    /// Cycles to run: 1 or more, or -1 for endless (0 and other negatives count as 1).
    Tween& setLoops(int loops);
    /// Called once after the last cycle (not when killed).
    Tween& onComplete(std::function<void()> callback);
    /// Called at the end of every cycle.
    Tween& onStepComplete(std::function<void()> callback);

    /// Started and not yet ended, killed or stopped by its owner's end.
    [[nodiscard]] bool isRunning() const;
    /// The same as isRunning(): tweens do not pause.
    [[nodiscard]] bool isPlaying() const { return isRunning(); }
    /// Stops it without calling anything.
    void kill();
    /// Jumps to the end of the last cycle: the final value, then onComplete (an endless tween
    /// only stops).
    void complete();

    /// Seconds of one cycle.
    [[nodiscard]] float duration() const;
    /// The easing curve set.
    [[nodiscard]] Ease ease() const;
    /// Cycles ended so far.
    [[nodiscard]] int completedLoops() const;

    /// False for an empty handle (default-made).
    explicit operator bool() const noexcept { return static_cast<bool>(state_); }
    /// Whether both handles are of the same tween.
    [[nodiscard]] bool operator==(const Tween& other) const noexcept {
        return state_ == other.state_;
    }

    /// For the tween runner.
    explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}
    /// For the tween runner.
    [[nodiscard]] const std::shared_ptr<detail::TweenState>& state() const noexcept {
        return state_;
    }

private:
    std::shared_ptr<detail::TweenState> state_;
};

}  // namespace engine
