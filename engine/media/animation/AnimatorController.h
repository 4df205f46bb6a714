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

/// A parameter of a controller: what transitions test and speed parameters read.
struct AnimatorControllerParameter {
    /// Looked up by this name (Animator::setFloat and the others).
    std::string name;
    /// Float, Int, Bool or Trigger.
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    /// A Float's value when the controller is installed.
    float defaultFloat = 0.0f;
    /// An Int's value when the controller is installed.
    int defaultInt = 0;
    /// A Bool's (or Trigger's) value when the controller is installed.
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

/// One test of a transition.
struct AnimatorCondition {
    /// How `parameter` is tested.
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    /// The parameter's name; a name the controller lacks never holds.
    std::string parameter;
    /// What Greater, Less, Equals and NotEqual compare with.
    float threshold = 0.0f;
};

/// A move to another state once every condition holds (and, with an exit time, once the state
/// has played that fraction of its length), cross-fading over `duration` seconds.
struct AnimatorStateTransition {
    /// The state to move to, by name in the same layer.
    std::string destinationState;
    /// Seconds of cross-fade; 0 switches at once.
    float duration = 0.0f;
    /// Whether the transition waits for `exitTime`.
    bool hasExitTime = false;
    /// The fraction of the state's length (1: one round) it waits for.
    float exitTime = 1.0f;
    /// All must hold; without any the exit time alone decides (with neither it never fires).
    std::vector<AnimatorCondition> conditions;
};

/// A state of a layer: the clip it plays, its speed and the transitions out of it.
struct AnimatorState {
    /// Unique within its layer; play() and transitions name it.
    std::string name;
    /// The name of the clip the state plays; empty for a state that plays nothing (it still lasts
    /// one second per round).
    std::string motion;
    /// Multiplies the time the state advances by.
    float speed = 1.0f;
    /// A float parameter that multiplies `speed`; empty for none.
    std::string speedParameter;
    /// Free text, tested by AnimatorStateInfo::isTag.
    std::string tag;
    /// Tried in order each pass; the first that holds is taken.
    std::vector<AnimatorStateTransition> transitions;
};

/// A layer: a state machine of its own, blended over the layers before it by its weight.
struct AnimatorControllerLayer {
    /// "Base Layer" for the first, usually; state paths are "<layer>.<state>".
    std::string name;
    /// How much the layer covers the ones below it (the first layer always counts fully).
    float defaultWeight = 1.0f;
    /// Entered when the controller starts; the first state when empty or unknown.
    std::string defaultState;
    /// The layer's states.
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
    /// An empty controller called `name`.
    explicit AnimatorController(std::string name) : RuntimeAnimatorController(std::move(name)) {}

    /// The layers, first to last.
    std::vector<AnimatorControllerLayer> layers;
    /// The parameters with their defaults.
    std::vector<AnimatorControllerParameter> parameters;

    /// A clip of the same name is replaced.
    void addClip(std::shared_ptr<AnimationClip> clip);
    /// The clip called `name`, or nullptr.
    [[nodiscard]] std::shared_ptr<AnimationClip> findClip(std::string_view name) const;
    /// The clips in the order added.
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
