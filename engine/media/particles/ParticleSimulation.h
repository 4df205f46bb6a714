// The engine's particle systems, moved on once per frame.
#pragma once

#include <vector>

#include "engine/frame/EngineSystem.h"

namespace engine {

class FrameLoop;
class ParticleSystem;

/// One per engine (MediaSystems::current().particles()). In the Render phase, before the host
/// draws, every particle system enabled on an active object advances by the frame's delta (scaled,
/// or unscaled when its main module says so) × its simulation speed, in the order the systems were
/// created.
class ParticleSimulation final : public EngineSystem {
public:
    /// Made by MediaSystems for `loop`.
    explicit ParticleSimulation(FrameLoop& loop) : loop_(loop) {}
    ~ParticleSimulation() override;
    ParticleSimulation(const ParticleSimulation&) = delete;
    ParticleSimulation& operator=(const ParticleSimulation&) = delete;

    /// Every live particle system, in creation order, whatever its state.
    [[nodiscard]] const std::vector<ParticleSystem*>& systems() const noexcept { return systems_; }
    /// Particles alive in every system.
    [[nodiscard]] long long particleCount() const noexcept;

    /// Render: advances every system by the frame's time.
    void runPhase(FramePhase phase) override;

private:
    friend class ParticleSystem;
    void add(ParticleSystem& system);
    void remove(ParticleSystem& system);

    FrameLoop& loop_;
    std::vector<ParticleSystem*> systems_;
};

}  // namespace engine
