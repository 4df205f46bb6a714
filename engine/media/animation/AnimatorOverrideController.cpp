/*
 * Answers for a controller by asking its base and then swapping in replacement clips by name.
 * graph() passes the base's graph through untouched, while clipForMotion() and animationClips()
 * send the base's clips through applied(). Nothing is cached, so a changed override shows in the
 * next call. Without a base, the results are null or empty.
 */
#include "engine/media/animation/AnimatorOverrideController.h"

#include "engine/media/animation/AnimationClip.h"
#include "engine/media/animation/AnimatorController.h"

namespace engine {

bool AnimatorOverrideController::setRuntimeAnimatorController(
    std::shared_ptr<RuntimeAnimatorController> base) {
    // Walks down the chain of overrides before storing the base, because a loop would make graph()
    // and clipForMotion() recurse without end. The walk stops at a controller that is not an
    // override, or at null.
    for (const RuntimeAnimatorController* at = base.get(); at != nullptr;) {
        if (at == this) return false;
        const auto* over = dynamic_cast<const AnimatorOverrideController*>(at);
        at = over != nullptr ? over->base_.get() : nullptr;
    }
    base_ = std::move(base);
    return true;
}

void AnimatorOverrideController::setOverride(const std::string& originalClipName,
                                             std::shared_ptr<AnimationClip> clip) {
    // Erasing first keeps at most one entry per name.
    std::erase_if(overrides_, [&](const auto& o) { return o.first == originalClipName; });
    if (clip) overrides_.emplace_back(originalClipName, std::move(clip));
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::getOverride(
    const std::string& originalClipName) const {
    for (const auto& [name, clip] : overrides_)
        if (name == originalClipName) return clip;
    return nullptr;
}

// The key is the name of the clip the base returns. If a base override already turned "Walk" into
// a clip named "HeavyWalk", only an override for "HeavyWalk" matches here.
std::shared_ptr<AnimationClip> AnimatorOverrideController::applied(
    std::shared_ptr<AnimationClip> original) const {
    if (!original) return original;
    if (auto replacement = getOverride(original->name())) return replacement;
    return original;
}

std::vector<std::pair<std::shared_ptr<AnimationClip>, std::shared_ptr<AnimationClip>>>
AnimatorOverrideController::getOverrides() const {
    std::vector<std::pair<std::shared_ptr<AnimationClip>, std::shared_ptr<AnimationClip>>> out;
    if (!base_) return out;
    for (auto& clip : base_->animationClips()) {
        // Must come before the next line, which moves clip away.
        auto replacement = getOverride(clip->name());
        out.emplace_back(std::move(clip), std::move(replacement));
    }
    return out;
}

const AnimatorController* AnimatorOverrideController::graph() const noexcept {
    return base_ ? base_->graph() : nullptr;
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::clipForMotion(
    std::string_view motion) const {
    return base_ ? applied(base_->clipForMotion(motion)) : nullptr;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorOverrideController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> out;
    if (!base_) return out;
    for (auto& clip : base_->animationClips()) out.push_back(applied(std::move(clip)));
    return out;
}

}  // namespace engine
