// LAnimatorCtrl: drives the animation state machine of one scene object: controller loads,
// plays by state name, speed, queries, and state start and end events.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FrameAction.h"
#include "core/LBase_Entity.h"
#include "engine/media/animation/Animator.h"
#include "engine/media/animation/AnimatorStateInfo.h"
#include "engine/object/FrameTask.h"
#include "engine/object/Ref.h"
#include "media/LAnimatorEventInfo.h"

namespace engine {
class AnimationClip;
class AnimatorOverrideController;
class RuntimeAnimatorController;
}  // namespace engine

namespace lframe {

/// Wraps the engine::Animator of its object (found in the object or below it, or added). A state
/// and its clip share one name: CrossFade plays the state of a clip the controller has.
///
/// Events: SetStateStart / SetStateEnd register a callback for a named state; once per frame (the
/// component's per-frame callback, before the animators advance later in the same frame) the
/// current state of layer mAnimLayer is sampled and each pending event of that state fires once,
/// the last registered first: a start once its normalized time is above 0, an end once it is 1 or
/// more (a looping state ends after its first round). So a callback comes in the first frame in
/// which the condition holds. During a cross-fade the state being left is still the current one.
///
/// Loading: CallLoadAsset loads the override controller asset named by AssetName from the
/// resources and installs a new, empty override controller on its base, which game code may
/// give clip overrides.
///
/// Failures: no controller before the first frame logs the warning "mClipInfos Error" (and then
/// nothing plays and no event is checked); an unknown clip name makes CrossFade answer false and
/// GetClipTime 0; a controller that cannot be loaded is warned about by the resources and the
/// animator keeps its controller.
///
/// \code
///   auto& ctrl = lframe::LAnimatorCtrl::Get(door);
///   ctrl.PlayWithEndEvent("Open", lframe::LAnimatorStateAction(
///       [](lframe::LAnimatorCtrl& c, const engine::AnimatorStateInfo&) {
///           c.CrossFade("Idle", 0.2f, 0);
///       }));
///   ctrl.SetSpeed(2.0f);
/// \endcode
class LAnimatorCtrl : public LBase_Entity {
public:
    /// False: the state machine is paused (speed 0) from creation until resumed.
    bool PlayOnStart = true;
    /// Published for game data; the framework does not read it.
    std::string defaultClipName;
    engine::Ref<engine::Animator> mAnimator;
    /// The override controller made by the last load.
    std::shared_ptr<engine::AnimatorOverrideController> m_OverrideController;
    /// The controller whose clips mClipInfos lists.
    std::shared_ptr<engine::RuntimeAnimatorController> RuntimeCtrl;
    /// The current state as sampled in the last frame in which events were checked.
    engine::AnimatorStateInfo mCurrentState;
    /// The clips of RuntimeCtrl; absent without a controller.
    std::optional<std::vector<std::shared_ptr<engine::AnimationClip>>> mClipInfos;
    /// Pending state events.
    std::vector<std::shared_ptr<LAnimatorEventInfo>> mEventList;
    /// The state-machine layer that is sampled.
    int mAnimLayer = 0;
    /// The play speed PlayOrResume restores.
    float mSpeed = 1.0f;

    /// The first LAnimatorCtrl in `obj` or below it (inactive ones included), or a new one on
    /// `obj`. Throws engine::DeadReferenceError for an absent object.
    static LAnimatorCtrl& Get(const engine::Ref<engine::SceneObject>& obj);

    /// Loads the override controller named by AssetName and installs it; `callback` (may be
    /// empty) runs once it is installed.
    void CallLoadAsset(const FrameAction<>& callback = {});
    /// The frame task behind CallLoadAsset, run on the resource module.
    engine::FrameTask LoadAnimctrl(std::string asstName, FrameAction<> callback);

    /// SetStateEnd, PlayOrResume, then CrossFade(clipName, 0, 0); the end event is registered
    /// even when nothing can be played.
    LAnimatorCtrl& PlayWithEndEvent(const std::string& clipName, const LAnimatorStateAction& OnEnd);
    /// Cross-fades to the state `animClipName` on `layer` over `fixedTransitionDuration` seconds
    /// (0: at once). False, doing nothing, when the animator is not active and enabled, has no
    /// layers or the controller has no clip of that name.
    bool CrossFade(const std::string& animClipName, float fixedTransitionDuration, int layer);
    void SetStateStart(const std::string& animName, const LAnimatorStateAction& act);
    void SetStateEnd(const std::string& animName, const LAnimatorStateAction& act);

    /// Stores and applies a new speed; the same speed as stored changes nothing (a paused
    /// animator stays paused).
    LAnimatorCtrl& SetSpeed(float speed);
    void PlayOrResume();
    /// Speed 0; the stored speed is kept.
    void StopOrPause();
    LAnimatorCtrl& SetCullingMode(engine::AnimatorCullingMode mode);
    void SetIntParm(const std::string& key, int val);

    /// Whether the current state of the sampled layer has that short name or full path.
    [[nodiscard]] bool IsPlaying(const std::string& animClipName) const;
    /// Exact, case-sensitive names; false without a clip list.
    [[nodiscard]] bool IsClipExist(const std::string& clipName) const;
    /// The clip's length in seconds; 0 for an unknown clip.
    [[nodiscard]] float GetClipTime(const std::string& clipName) const;
    [[nodiscard]] bool IsInTransition() const;
    [[nodiscard]] float NormalizedTime() const;

protected:
    void OnLogicInit() override;
    void OnLogicStart() override;
    void OnLogicDestroy() override;
    void onUpdate() override;

private:
    void AddEvent(EAnimatorEventType type, const std::string& animName,
                  const LAnimatorStateAction& act);
    [[nodiscard]] const engine::AnimationClip* FindClip(const std::string& clipName) const;
};

}  // namespace lframe
