#include "engine/media/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/frame/FrameLoop.h"
#include "engine/media/animation/Animator.h"
#include "engine/object/detail/Lifecycle.h"

namespace engine {

AnimationSystem::~AnimationSystem() {
    for (auto* a : animators_) a->system_ = nullptr;
}

void AnimationSystem::add(Animator& animator) {
    animators_.push_back(&animator);
    animator.system_ = this;
}

void AnimationSystem::remove(Animator& animator) {
    std::erase(animators_, &animator);
    animator.system_ = nullptr;
}

void AnimationSystem::advance(float deltaTime, float unscaledDeltaTime) {
    // A copy: a target's setter may destroy animators. Their memory lasts until the end of the
    // frame, so the liveness test is safe.
    for (Animator* animator : std::vector<Animator*>(animators_)) {
        if (!animator->isAlive() || !animator->isActiveAndEnabled()) continue;
        const bool unscaled = animator->updateMode == AnimatorUpdateMode::UnscaledTime;
        const double now = animator->clockNow();
        Lifecycle::guarded(
            [&] { animator->advance(unscaled ? unscaledDeltaTime : deltaTime, now); });
    }
}

void AnimationSystem::runPhase(FramePhase phase) {
    if (phase != FramePhase::DelayedCalls) return;
    const FrameTime& time = loop_.time();
    advance(time.deltaTime, time.unscaledDeltaTime);
}

}  // namespace engine
