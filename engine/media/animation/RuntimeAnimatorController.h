// What an Animator plays: a controller, or an override of one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;
class AnimatorController;

/// The common face of AnimatorController and AnimatorOverrideController: the state graph to run
/// and the clip each state's motion stands for.
class RuntimeAnimatorController {
public:
    virtual ~RuntimeAnimatorController() = default;

    /// The controller's name (its asset name when loaded from a bundle).
    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    /// Renames it.
    void setName(std::string name) { name_ = std::move(name); }

    /// The graph of layers, states and parameters; nullptr for an override without a base.
    [[nodiscard]] virtual const AnimatorController* graph() const noexcept = 0;
    /// The clip a state's motion (a clip name) plays, after overrides; nullptr when none.
    [[nodiscard]] virtual std::shared_ptr<AnimationClip> clipForMotion(
        std::string_view motion) const = 0;
    /// Every clip the states can play, after overrides, in the controller's order.
    [[nodiscard]] virtual std::vector<std::shared_ptr<AnimationClip>> animationClips() const = 0;

protected:
    RuntimeAnimatorController() = default;
    /// A controller called `name`.
    explicit RuntimeAnimatorController(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

}  // namespace engine
