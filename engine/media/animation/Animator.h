// The component that plays an animation state machine on its object.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/animation/AnimatorStateInfo.h"
#include "engine/object/Behaviour.h"

namespace engine {

class AnimationBinder;
class AnimationSystem;
class AnimatorController;
class RuntimeAnimatorController;
struct AnimatorState;
struct AnimatorStateTransition;

/// Whether an animator off screen still animates. Carried for the renderer host; every
/// animator animates now, seen or not.
enum class AnimatorCullingMode : int {
    AlwaysAnimate = 0,
    CullUpdateTransforms = 1,
    CullCompletely = 2
};
/// The clock an animator runs on: scaled game time (Normal, AnimatePhysics) or unscaled time.
enum class AnimatorUpdateMode : int { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

/// Plays the state machine of a controller (AnimatorController or AnimatorOverrideController) on
/// its object: each layer plays one state (or cross-fades between two), each state a clip, and the
/// clips' curves drive the transforms, colours and sprites of the object and its children.
///
/// When it runs: every frame at the end of the DelayedCalls phase, after the due delayed calls and
/// before the LateUpdate callbacks, every animator that is enabled on an active object advances by
/// the frame's delta time (unscaled with AnimatorUpdateMode::UnscaledTime) × speed × the state's
/// speed, starts transitions whose conditions hold, and writes its targets.
///
/// play() and crossFadeInFixedTime() act at once: state information read right after shows the
/// new state (or the transition). A state entered during a frame starts at its time offset in
/// that frame's pass and advances from the next frame on, so "one second of play" ends in the
/// first frame at least one second after the call. During a cross-fade the state being left stays
/// the current state and the target is the next state, until the fade has run its fixed time; a
/// cross-fade that interrupts another first completes the running one. A duration of 0 switches
/// at once.
///
/// Disabling the animator (or deactivating its object) holds its states where they are; enabled
/// again, it goes on from there. Controller changes start every layer over in its default state.
/// Curve paths are resolved when a clip first plays: call rebind() after adding or renaming
/// children that clips drive.
///
/// Failure: an unknown state logs a warning ("Animator: no state {0} in layer {1}") and changes
/// nothing; an unknown parameter logs "Animator: no parameter {0}" and reads as 0 / false. Without
/// a controller there are no layers, state information is all zero and nothing is animated.
///
/// \code
///   auto& animator = *hero->addComponent<engine::Animator>();
///   animator.setRuntimeAnimatorController(controller);
///   animator.crossFadeInFixedTime("Run", 0.25f);
///   ...
///   auto info = animator.getCurrentAnimatorStateInfo(0);
///   if (info.isName("Run") && info.normalizedTime >= 1.0f) ...
/// \endcode
class Animator final : public Behaviour {
public:
    Animator();
    ~Animator() override;

    /// Multiplies the time every state advances by (0 holds every state where it is).
    float speed = 1.0f;
    /// Carried for the renderer host; every animator animates now.
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    /// Scaled game time, or unscaled time (UnscaledTime).
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    /// The installed controller, or nullptr.
    [[nodiscard]] const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController()
        const noexcept {
        return controller_;
    }
    /// Installs a controller (nullptr removes it): parameters take their defaults and every layer
    /// enters its default state.
    void setRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);
    /// Whether a controller with a state machine is installed (an override controller without a
    /// base has none).
    [[nodiscard]] bool hasController() const noexcept;

    /// The controller's layers; 0 without a controller.
    [[nodiscard]] int layerCount() const noexcept { return static_cast<int>(layers_.size()); }
    /// The layer's name; empty for a layer that does not exist.
    [[nodiscard]] std::string layerName(int layer) const;
    /// How much the layer counts when blended (0..1); 0 for a layer that does not exist.
    [[nodiscard]] float layerWeight(int layer) const;
    /// Clamped to 0..1; a layer that does not exist is ignored.
    void setLayerWeight(int layer, float weight);

    /// Plays `stateName` on `layer` (-1: the first layer that has it) at once, `normalizedTime`
    /// rounds in. False (logged as a warning) when there is no such state.
    bool play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    /// Cross-fades to `stateName` over `fixedDuration` seconds, the state starting
    /// `fixedTimeOffset` seconds in. False (logged as a warning) when there is no such state.
    bool crossFadeInFixedTime(std::string_view stateName, float fixedDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);
    /// Whether `layer` has a state whose name, or "layer.state" path, hashes to `stateHash`
    /// (stringToHash); false for a layer that does not exist.
    [[nodiscard]] bool hasState(int layer, int stateHash) const;

    /// The state `layer` plays (during a cross-fade, the one being left); all zero for a layer that
    /// does not exist.
    [[nodiscard]] AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;
    /// The state a running transition fades to; all zero when none runs.
    [[nodiscard]] AnimatorStateInfo getNextAnimatorStateInfo(int layer) const;
    /// Whether a cross-fade runs on `layer`.
    [[nodiscard]] bool isInTransition(int layer) const;

    // The controller's parameters by name. A name the controller has no parameter of is logged
    // as a warning ("Animator: no parameter {0}"); a setter then does nothing and a getter gives 0
    // (false).
    /// Sets a float parameter.
    void setFloat(std::string_view name, float value);
    /// Sets an int parameter.
    void setInteger(std::string_view name, int value);
    /// Sets a bool parameter.
    void setBool(std::string_view name, bool value);
    /// Sets a trigger: it stays set until a transition that tests it is taken, or resetTrigger().
    void setTrigger(std::string_view name);
    /// Clears a trigger.
    void resetTrigger(std::string_view name);
    /// A float parameter's value.
    [[nodiscard]] float getFloat(std::string_view name) const;
    /// An int parameter's value.
    [[nodiscard]] int getInteger(std::string_view name) const;
    /// A bool parameter's (or a trigger's) value.
    [[nodiscard]] bool getBool(std::string_view name) const;

    /// Advances by `deltaTime` seconds and writes the targets now, outside the frame (tools,
    /// previews). States entered this frame advance too.
    void update(float deltaTime);
    /// Resolves the clips' curve paths again on the next pass.
    void rebind();

    /// Same as animatorStringToHash().
    [[nodiscard]] static int stringToHash(std::string_view name) noexcept {
        return animatorStringToHash(name);
    }

protected:
    /// Joins the engine's animation system.
    void onCreated() override;
    /// Leaves it.
    void onDestroyed() override;

private:
    friend class AnimationSystem;

    struct StatePlay {
        int state = -1;
        double time = 0.0;                                            // seconds played
        double enteredAt = -std::numeric_limits<double>::infinity();  // clock time of entry
    };
    struct LayerPlay {
        StatePlay current;
        StatePlay next;
        bool transitioning = false;
        double duration = 0.0;
        double elapsed = 0.0;
        double startedAt = -std::numeric_limits<double>::infinity();
        float weight = 1.0f;
    };
    struct Parameter {
        int hash = 0;
        int type = 0;
        float value = 0.0f;  // ints and bools as numbers
    };

    // One pass: `clockNow` is the animator's clock at this frame, for the entry rule.
    void advance(float deltaTime, double clockNow);
    void evaluate();
    void startTransitions(int layer);
    [[nodiscard]] bool conditionsHold(const AnimatorStateTransition& transition) const;
    void consumeTriggers(const AnimatorStateTransition& transition);
    void enter(int layer, int state, double time, double duration);
    [[nodiscard]] int findState(int layer, std::string_view name) const;
    [[nodiscard]] const AnimatorState* stateAt(int layer, int state) const;
    [[nodiscard]] AnimatorStateInfo infoOf(int layer, const StatePlay& play) const;
    [[nodiscard]] double stateLength(int layer, int state) const;
    [[nodiscard]] double stateRate(int layer, int state) const;
    [[nodiscard]] double clockNow() const;
    Parameter* parameter(std::string_view name, bool warn);
    [[nodiscard]] const Parameter* parameter(std::string_view name) const;

    std::shared_ptr<RuntimeAnimatorController> controller_;
    std::vector<LayerPlay> layers_;
    std::vector<Parameter> parameters_;
    std::unique_ptr<AnimationBinder> binder_;
    AnimationSystem* system_ = nullptr;
};

}  // namespace engine
