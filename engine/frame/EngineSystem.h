// The frame's extension point: engine facilities that run at fixed phases of every frame.
#pragma once

#include "engine/frame/FramePhase.h"

namespace engine {

/// A facility that takes part in the frame (input, scene loading, tweens, canvases, audio, the
/// window). Add it with Engine::addSystem(system, phases): from then on, in every frame, the
/// engine calls runPhase(phase) at the end of each of those phases, after the engine's own work
/// of the phase, in the order the systems were added. The engine does not own systems: remove a
/// system before it goes away. An exception escaping a hook is logged and the other systems
/// still run.
///
/// \code
///   class Animators : public engine::EngineSystem {
///   public:
///       void runPhase(engine::FramePhase phase) override {
///           if (phase == engine::FramePhase::DelayedCalls) advanceAll(engine::Time::deltaTime());
///       }
///   };
///   Animators animators;
///   engine.addSystem(animators, {engine::FramePhase::DelayedCalls});
///   ...
///   engine.removeSystem(animators);
/// \endcode
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// The end of `phase` in the current frame, for each phase the system was added for.
    virtual void runPhase(FramePhase phase) = 0;
    /// When the engine shuts down, before every object is destroyed.
    virtual void onShutdown() {}
};

}  // namespace engine
