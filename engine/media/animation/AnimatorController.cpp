/*
 * Keeps the controller's clips in the order they were added, found by a linear search on their
 * names.
 */
#include "engine/media/animation/AnimatorController.h"

#include "engine/media/animation/AnimationClip.h"

namespace engine {

void AnimatorController::addClip(std::shared_ptr<AnimationClip> clip) {
    if (!clip) return;
    for (auto& existing : clips_) {
        if (existing->name() == clip->name()) {
            // Replacing in place keeps the clip's position, so the order animationClips() reports
            // does not change.
            existing = std::move(clip);
            return;
        }
    }
    clips_.push_back(std::move(clip));
}

std::shared_ptr<AnimationClip> AnimatorController::findClip(std::string_view name) const {
    for (const auto& clip : clips_)
        if (clip->name() == name) return clip;
    return nullptr;
}

}  // namespace engine
