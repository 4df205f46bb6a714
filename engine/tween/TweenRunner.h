// The engine's tween runner: advances every tween and timer once per frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/frame/EngineSystem.h"
#include "engine/tween/Tween.h"

namespace engine {

/// Made and owned by the Engine and run at the end of phase DelayedCalls of every frame: each
/// running tween advances to the frame's game time (or real time), in the order the tweens were
/// started; tweens started during the run wait for the next frame. See Tween.h.
///
/// \code
///   std::size_t running = engine::TweenRunner::current()->runningCount();
/// \endcode
class TweenRunner final : public EngineSystem {
public:
    /// Made by the engine; it is the running engine's until it goes.
    TweenRunner();
    ~TweenRunner() override;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    /// The running engine's, or nullptr when no engine exists.
    [[nodiscard]] static TweenRunner* current() noexcept;

    void runPhase(FramePhase phase) override;
    void onShutdown() override;

    /// Starts tracking `state` from the current frame's times.
    void add(const std::shared_ptr<detail::TweenState>& state);
    /// Tweens being tracked: started and not yet found ended.
    [[nodiscard]] std::size_t runningCount() const noexcept;

    /// Advances one tween to the given times; exceptions from its callbacks reach the caller.
    static void advance(detail::TweenState& state, double scaledNow, double realNow);
    /// Runs the ends of a tween's remaining cycles at once (an endless one just stops); an
    /// exception from a callback is logged and stops it.
    static void finish(detail::TweenState& state);

private:
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

}  // namespace engine
