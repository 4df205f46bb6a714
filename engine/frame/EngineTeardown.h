// Teardown hooks: where the layers above the engine let go of what they kept for one engine.
#pragma once

#include <vector>

namespace engine {

/// For every engine of the process: `hook` runs whenever an engine is destroyed, after its
/// shutdown() (every object destroyed, the workers finished, the preferences saved) and before
/// its parts go. A facility that keeps state for one run of an engine lets go of it here, so
/// that the next engine of the process starts afresh. Hooks run in the order added; one that
/// throws is logged and the others still run. Returns true, so that a constant's initialiser
/// can add a hook; nothing takes a hook out again.
///
/// \code
///   // In the facility's source file, beside the state it keeps for the run:
///   const bool kLastsOneEngine = engine::atEveryEngineTeardown([] { gOpenSessions.clear(); });
/// \endcode
bool atEveryEngineTeardown(void (*hook)());

namespace detail {
/// The hooks, for the engine's destructor.
[[nodiscard]] const std::vector<void (*)()>& engineTeardownHooks();
}  // namespace detail

}  // namespace engine
