// The engine's animators, advanced once per frame.
#pragma once

#include <vector>

namespace engine {

class Animator;

/// One per engine (MediaSystems::current().animation()). The engine calls advance() at frame
/// step 7, after the delayed calls and tween updates: every animator enabled on an active object
/// advances, in the order the animators were created. An exception from one is logged and the
/// others still run.
class AnimationSystem {
public:
    AnimationSystem() = default;
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void advance(float deltaTime, float unscaledDeltaTime);
    [[nodiscard]] const std::vector<Animator*>& animators() const noexcept { return animators_; }

private:
    friend class Animator;
    void add(Animator& animator);
    void remove(Animator& animator);

    std::vector<Animator*> animators_;
};

}  // namespace engine
