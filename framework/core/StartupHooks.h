// The framework's start-up hooks, for the app host to hand to its engine.
#pragma once

namespace engine {
class Engine;
}

namespace lframe {

/// Adds the framework's start-up hooks (the frame root's OnRuntimeInitialize) to `engine`. Call
/// it before the game's own hooks and before engine.start().
void registerStartupHooks(engine::Engine& engine);

}  // namespace lframe
