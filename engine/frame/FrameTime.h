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
    [[nodiscard]] static std::int64_t frameCount();
    [[nodiscard]] static float deltaTime();
    [[nodiscard]] static float unscaledDeltaTime();
    [[nodiscard]] static float time();
    [[nodiscard]] static float unscaledTime();
    [[nodiscard]] static float realtimeSinceStartup();
    [[nodiscard]] static float smoothDeltaTime();
    [[nodiscard]] static float timeScale();
    /// Negative values are stored as 0.
    static void setTimeScale(float scale);
};

}  // namespace engine
