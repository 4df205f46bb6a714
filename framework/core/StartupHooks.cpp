// The framework's start-up hooks.
#include "core/StartupHooks.h"

#include "core/LFrame.h"
#include "engine/Engine.h"

namespace lframe {

void registerStartupHooks(engine::Engine& engine) {
    engine.addStartupHook(&LFrame::OnRuntimeInitialize);
}

}  // namespace lframe
