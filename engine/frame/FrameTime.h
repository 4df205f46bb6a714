// The time values of the current frame.
#pragma once

#include <cstdint>

namespace engine {

/// Sampled in phase Clock of every frame. Seconds throughout.
struct FrameTime {
    std::int64_t frameCount = 0;  ///< frames begun so far; the first frame is 1
    float deltaTime = 0.0f;       ///< unscaledDeltaTime × timeScale
    float unscaledDeltaTime =
        0.0f;                   ///< real seconds since the last frame, at most maximumDeltaTime
    double time = 0.0;          ///< sum of deltaTime
    double unscaledTime = 0.0;  ///< sum of unscaledDeltaTime
    double realtimeSinceStartup = 0.0;  ///< the clock since the engine was made, never capped
    float smoothDeltaTime = 0.0f;       ///< deltaTime smoothed over recent frames
    /// How fast game time runs against real time (0 pauses), as Time::setTimeScale set it
    float timeScale = 1.0f;
};

/// Static reads of the running engine's frame time, for code that has no engine at hand.
/// All zero when no engine exists.
///
/// \code
///   void onUpdate() override {
///       position_ += velocity_ * engine::Time::deltaTime();          // follows the time scale
///       blink_ += engine::Time::unscaledDeltaTime();                 // keeps going when paused
///       if (engine::Time::frameCount() % 60 == 0) engine::Log::info("{0} s",
///       engine::Time::time());
///   }
///   engine::Time::setTimeScale(0.0f);   // pause the game
/// \endcode
class Time {
public:
    /// FrameTime::frameCount: frames begun so far, 1 during the first.
    [[nodiscard]] static std::int64_t frameCount();
    /// Game seconds this frame advanced: the capped real delta × the time scale (0 while paused).
    [[nodiscard]] static float deltaTime();
    /// Real seconds since the last frame, at most the engine's maximumDeltaTime; the time scale
    /// does not change it.
    [[nodiscard]] static float unscaledDeltaTime();
    /// Game seconds since the engine started: the sum of deltaTime().
    [[nodiscard]] static float time();
    /// Real seconds since the engine started, each frame capped as unscaledDeltaTime() is.
    [[nodiscard]] static float unscaledTime();
    /// The clock's seconds since the engine was made, never capped or scaled.
    [[nodiscard]] static float realtimeSinceStartup();
    /// deltaTime() smoothed over recent frames, for displays and rates that must not jump.
    [[nodiscard]] static float smoothDeltaTime();
    /// The current time scale (1 unless set).
    [[nodiscard]] static float timeScale();
    /// Negative values are stored as 0.
    static void setTimeScale(float scale);
};

}  // namespace engine
