// A state machine of animation: layers of states that play clips, parameters and transitions.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/animation/RuntimeAnimatorController.h"

namespace engine {

/// The numbers are the usual engines' and may be stored in data files.
enum class AnimatorControllerParameterType : int { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// How a transition condition tests its parameter. If / IfNot: a bool or trigger is set / unset;
/// Greater / Less: a float or int against the threshold; Equals / NotEqual: an int.
enum class AnimatorConditionMode : int {
    If = 1,
    IfNot = 2,
    Greater = 3,
    Less = 4,
    Equals = 6,
    NotEqual = 7
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

/// A move to another state once every condition holds (and, with an exit time, once the state
/// has played that fraction of its length), cross-fading over `duration` seconds.
struct AnimatorStateTransition {
    std::string destinationState;
    float duration = 0.0f;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
    std::string name;
    /// The name of the clip the state plays; empty for a state that plays nothing (it still lasts
    /// one second per round).
    std::string motion;
    float speed = 1.0f;
    /// A float parameter that multiplies `speed`; empty for none.
    std::string speedParameter;
    std::string tag;
    std::vector<AnimatorStateTransition> transitions;
};

struct AnimatorControllerLayer {
    std::string name;
    /// How much the layer covers the ones below it (the first layer always counts fully).
    float defaultWeight = 1.0f;
    /// Entered when the controller starts; the first state when empty or unknown.
    std::string defaultState;
    std::vector<AnimatorState> states;
    /// Transitions that may start from whatever state plays (never to the state playing).
    std::vector<AnimatorStateTransition> anyStateTransitions;
};

/// A controller asset: its layers (the first is usually "Base Layer"), parameters and the clips its
/// states play. Build one in code or read one with parseAnimatorController() (AnimationAssets.h).
///
/// \code
///   auto ctrl = std::make_shared<engine::AnimatorController>("Door");
///   ctrl->addClip(openClip);
///   ctrl->layers.push_back({.name = "Base Layer", .defaultState = "Closed",
///                           .states = {{.name = "Closed"}, {.name = "Open", .motion = "Open"}}});
///   animator.setRuntimeAnimatorController(ctrl);
/// \endcode
class AnimatorController final : public RuntimeAnimatorController {
public:
    AnimatorController() = default;
    explicit AnimatorController(std::string name) : RuntimeAnimatorController(std::move(name)) {}

    std::vector<AnimatorControllerLayer> layers;
    std::vector<AnimatorControllerParameter> parameters;

    /// A clip of the same name is replaced.
    void addClip(std::shared_ptr<AnimationClip> clip);
    [[nodiscard]] std::shared_ptr<AnimationClip> findClip(std::string_view name) const;
    [[nodiscard]] const std::vector<std::shared_ptr<AnimationClip>>& clips() const noexcept {
        return clips_;
    }

    [[nodiscard]] const AnimatorController* graph() const noexcept override { return this; }
    [[nodiscard]] std::shared_ptr<AnimationClip> clipForMotion(
        std::string_view motion) const override {
        return findClip(motion);
    }
    [[nodiscard]] std::vector<std::shared_ptr<AnimationClip>> animationClips() const override {
        return clips_;
    }

private:
    std::vector<std::shared_ptr<AnimationClip>> clips_;
};

}  // namespace engine
