/*
 * Keeps the list of particle systems and advances the enabled ones in the Render phase. The list
 * and each system's system_ pointer change together, in add() and remove().
 */
#include "engine/media/particles/ParticleSimulation.h"

#include <algorithm>

#include "engine/frame/FrameLoop.h"
#include "engine/media/particles/ParticleSystem.h"

namespace engine {

ParticleSimulation::~ParticleSimulation() {
    // A system may outlive the simulation and must not keep a pointer to it.
    for (auto* s : systems_) s->system_ = nullptr;
}

void ParticleSimulation::add(ParticleSystem& system) {
    systems_.push_back(&system);
    system.system_ = this;
}

void ParticleSimulation::remove(ParticleSystem& system) {
    std::erase(systems_, &system);
    system.system_ = nullptr;
}

long long ParticleSimulation::particleCount() const noexcept {
    long long n = 0;
    for (const auto* s : systems_) n += s->particleCount();
    return n;
}

void ParticleSimulation::runPhase(FramePhase phase) {
    if (phase != FramePhase::Render) return;
    const FrameTime& time = loop_.time();
    // Advancing runs no game code, so the list cannot change under the loop.
    for (ParticleSystem* system : systems_) {
        if (!system->isActiveAndEnabled()) continue;
        const float delta = system->main.useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime;
        // A negative speed counts as 0, which holds the system still; speed 2 with a delta of 0.02
        // advances it 0.04 seconds.
        system->advance(static_cast<double>(delta) * std::max(0.0f, system->main.simulationSpeed));
    }
}

}  // namespace engine
