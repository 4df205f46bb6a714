// The phases of a frame, in the order the engine runs them.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

/// One frame runs these ten phases in this order (Engine::runFrame). Engine::currentPhase() says
/// which one is running; an EngineSystem is added for the phases it takes part in and runs at
/// the end of each, after the engine's own work of that phase.
///
/// \code
///   if (engine.currentPhase() == engine::FramePhase::LateUpdate) followCamera();
///   engine::Log::info("in phase {0}", engine::toString(engine.currentPhase()));
/// \endcode
enum class FramePhase : int {
    None = 0,          ///< between frames
    Clock = 1,         ///< frame count, delta times, time since start
    Input = 2,         ///< this frame's input state from the host
    Completions = 3,   ///< background completions (the main-thread queue), then log messages
                       ///< from other threads
    Start = 4,         ///< onStart of behaviours not yet started
    Update = 5,        ///< onUpdate
    Tasks = 6,         ///< frame tasks whose wait is over
    DelayedCalls = 7,  ///< due delayed calls; tweens and animators advance here
    LateUpdate = 8,    ///< onLateUpdate
    Render = 9,        ///< canvas update, then drawing
    EndOfFrame = 10,   ///< end-of-frame waiters, deferred destroys; memory released last
};

/// The phases of a frame, None left out.
inline constexpr std::size_t kFramePhaseCount = 10;

/// "Clock", "Input", ... ("None" between frames).
[[nodiscard]] std::string_view toString(FramePhase phase) noexcept;

}  // namespace engine
