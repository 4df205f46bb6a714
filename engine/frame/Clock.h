// Where the engine's real time comes from.
#pragma once

#include <chrono>

namespace engine {

/// A monotonic source of seconds. The engine reads it once per frame.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since some fixed start; never goes back.
    [[nodiscard]] virtual double now() = 0;
};

/// The system's steady clock: for the app.
class RealClock final : public Clock {
public:
    /// Seconds since this clock was made.
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

/// A clock that moves only when told to: for tests, so every timing rule is exact and instant.
///
/// \code
///   auto clock = std::make_shared<engine::ManualClock>();
///   engine::Engine engine({.clock = clock});
///   engine.step(0.5);        // advance half a second and run one frame
///   engine.step(0.1, 20);    // twenty frames of 0.1 s
/// \endcode
class ManualClock final : public Clock {
public:
    /// The seconds advanced so far, 0 at first.
    double now() override { return now_; }
    /// Moves the clock on by `seconds` (Engine::step does it before each frame); nothing checks the
    /// sign, so a negative value would turn the clock back, which the engine never does.
    void advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0.0;
};

}  // namespace engine
