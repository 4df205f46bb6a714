// The engine's animators, advanced once per frame.
#pragma once

#include <vector>

#include "engine/frame/EngineSystem.h"

namespace engine {

class Animator;
class FrameLoop;

/// One per engine (MediaSystems::current().animation()). At the end of the DelayedCalls phase,
/// after the due delayed calls, every animator enabled on an active object advances by the
/// frame's delta time, in the order the animators were created. An exception from one is logged
/// and the others still run.
class AnimationSystem final : public EngineSystem {
public:
    /// Made by MediaSystems for `loop`.
    explicit AnimationSystem(FrameLoop& loop) : loop_(loop) {}
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    /// Advances every animator enabled on an active object, in creation order, by `deltaTime` (or
    /// `unscaledDeltaTime` for AnimatorUpdateMode::UnscaledTime); an exception from one is logged
    /// and the others still run. runPhase() calls it.
    void advance(float deltaTime, float unscaledDeltaTime);
    /// Every live animator, in creation order, whatever its state.
    [[nodiscard]] const std::vector<Animator*>& animators() const noexcept { return animators_; }

    /// DelayedCalls: advances every animator by this frame's delta times.
    void runPhase(FramePhase phase) override;

private:
    friend class Animator;
    void add(Animator& animator);
    void remove(Animator& animator);

    FrameLoop& loop_;
    std::vector<Animator*> animators_;
};

}  // namespace engine
