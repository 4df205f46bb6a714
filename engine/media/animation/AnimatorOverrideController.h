// A controller that plays another controller's states with some clips replaced.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/media/animation/RuntimeAnimatorController.h"

namespace engine {

/// Runs the graph of its base controller (which may itself be an override), playing a
/// replacement wherever a state's clip has an override. Overrides are keyed by the original clip's
/// name; changing them while an Animator plays takes effect in its next pass.
///
/// \code
///   auto skin = std::make_shared<engine::AnimatorOverrideController>(baseController);
///   skin->setOverride("Walk", heavyWalkClip);
///   animator.setRuntimeAnimatorController(skin);
/// \endcode
class AnimatorOverrideController final : public RuntimeAnimatorController {
public:
    AnimatorOverrideController() = default;
    /// An override of `base` (whose graph it runs) without overrides yet.
    explicit AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> base)
        : base_(std::move(base)) {}

    /// The base controller, or nullptr.
    [[nodiscard]] const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController()
        const noexcept {
        return base_;
    }
    /// A base that is this controller, or reaches it through other overrides, is refused.
    bool setRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> base);

    /// nullptr removes the override.
    void setOverride(const std::string& originalClipName, std::shared_ptr<AnimationClip> clip);
    /// The clip that replaces `originalClipName`, or nullptr.
    [[nodiscard]] std::shared_ptr<AnimationClip> getOverride(
        const std::string& originalClipName) const;
    /// Every clip of the base with its override (nullptr where it has none).
    [[nodiscard]] std::vector<
        std::pair<std::shared_ptr<AnimationClip>, std::shared_ptr<AnimationClip>>>
    getOverrides() const;
    /// How many clips are overridden.
    [[nodiscard]] std::size_t overridesCount() const noexcept { return overrides_.size(); }

    [[nodiscard]] const AnimatorController* graph() const noexcept override;
    [[nodiscard]] std::shared_ptr<AnimationClip> clipForMotion(
        std::string_view motion) const override;
    [[nodiscard]] std::vector<std::shared_ptr<AnimationClip>> animationClips() const override;

private:
    [[nodiscard]] std::shared_ptr<AnimationClip> applied(
        std::shared_ptr<AnimationClip> original) const;

    std::shared_ptr<RuntimeAnimatorController> base_;
    std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>> overrides_;
};

}  // namespace engine
