// LAnimatorCtrl: the state machine's set-up, controller loads, plays, speed and the per-frame
// check of state events.
#include "media/LAnimatorCtrl.h"

#include <algorithm>

#include "core/LFrame.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/log/Log.h"
#include "engine/media/MediaAssets.h"
#include "engine/media/animation/AnimationClip.h"
#include "engine/media/animation/AnimatorOverrideController.h"
#include "engine/media/animation/RuntimeAnimatorController.h"
#include "resources/LResource.h"

namespace lframe {

// Drives an engine animator by state name and reports when states start or end. Initialisation
// finds or adds the animator, the start step reads its controller's clips, and a later load
// replaces both controller and clip list. Plays are refused for names missing from that list, so
// it must stay in step with the installed controller. Registered events wait in one list, which
// the per-frame update compares with a sampled state and removes from as they fire. Speed is
// stored apart from the animator's own value, which lets a pause be undone.
ENGINE_COMPONENT(LAnimatorCtrl) {
    type.field("PlayOnStart", &LAnimatorCtrl::PlayOnStart)
        .field("defaultClipName", &LAnimatorCtrl::defaultClipName);
}

LAnimatorCtrl& LAnimatorCtrl::Get(const engine::Ref<engine::SceneObject>& obj) {
    engine::SceneObject& object = *obj;
    // A match on a descendant is returned as it is, so the result need not sit on the given object
    // itself.
    if (auto* found = object.getComponentInChildren<LAnimatorCtrl>(true)) return *found;
    return *object.addComponent<LAnimatorCtrl>();
}

void LAnimatorCtrl::OnLogicInit() {
    engine::Animator* animator = sceneObject().getComponentInChildren<engine::Animator>(true);
    mAnimator = animator != nullptr ? engine::Ref<engine::Animator>(animator)
                                    : sceneObject().addComponent<engine::Animator>();
    // Must follow the animator lookup, since pausing without an animator does nothing. mSpeed is
    // untouched, so PlayOrResume can later start at the stored speed.
    if (!PlayOnStart) StopOrPause();
}

void LAnimatorCtrl::OnLogicStart() {
    engine::Animator* animator = mAnimator.get();
    if (animator == nullptr) return;
    RuntimeCtrl = animator->runtimeAnimatorController();
    if (!RuntimeCtrl) {
        engine::Log::warning("mClipInfos Error");
        // Dropping the list makes FindClip answer null, and CrossFade then refuses every name.
        mClipInfos.reset();
        return;
    }
    mClipInfos = RuntimeCtrl->animationClips();
}

void LAnimatorCtrl::OnLogicDestroy() {
    // These are the events that never fired; a fired one is released in onUpdate when it leaves
    // the list.
    for (auto it = mEventList.rbegin(); it != mEventList.rend(); ++it) (*it)->Release();
    mEventList.clear();
}

void LAnimatorCtrl::CallLoadAsset(const FrameAction<>& callback) {
    LFrame::Resource().LoadAssetCoroutine(LoadAnimctrl(AssetName(), callback));
}

// The parameters are taken by value because the coroutine outlives the call: references to the
// caller's string or callback could dangle after the wait.
engine::FrameTask LAnimatorCtrl::LoadAnimctrl(std::string asstName, FrameAction<> callback) {
    // The task belongs to the resource module: this component may be gone after the wait.
    const engine::Ref<LAnimatorCtrl> self(this);
    std::shared_ptr<LAssetRequest> request = LFrame::Resource().LoadAssetAsync(asstName);
    co_await *request;
    const engine::Ref<engine::AnimatorOverrideControllerAsset> loaded =
        request->LoadAsset<engine::AnimatorOverrideControllerAsset>();
    // self is checked only after the wait, since the component may have been destroyed meanwhile.
    // On this and the next early exit the callback does not run.
    if (!loaded || !self) co_return;
    engine::Animator* animator = self->mAnimator.get();
    if (animator == nullptr) co_return;
    // A fresh override of the loaded one's base: the asset's own overrides are not carried over.
    self->m_OverrideController = std::make_shared<engine::AnimatorOverrideController>();
    self->m_OverrideController->setRuntimeAnimatorController(
        loaded->value()->runtimeAnimatorController());
    animator->setRuntimeAnimatorController(self->m_OverrideController);
    self->RuntimeCtrl = animator->runtimeAnimatorController();
    // Without this refresh CrossFade and GetClipTime would still judge names by the previous
    // controller's clips.
    self->mClipInfos = self->RuntimeCtrl->animationClips();
    // Runs last, so the callback can already play clips of the new controller.
    LFrameExtension::DoFrameAction(callback);
}

LAnimatorCtrl& LAnimatorCtrl::PlayWithEndEvent(const std::string& clipName,
                                               const LAnimatorStateAction& OnEnd) {
    SetStateEnd(clipName, OnEnd);
    // Undoes an earlier pause; otherwise the state would be entered at speed 0 and its end never
    // reached.
    PlayOrResume();
    // Plays on layer 0, while events are sampled on mAnimLayer, so the end event follows this play
    // as long as mAnimLayer keeps its default of 0.
    CrossFade(clipName, 0.0f, 0);
    return *this;
}

bool LAnimatorCtrl::CrossFade(const std::string& animClipName, float fixedTransitionDuration,
                              int layer) {
    engine::Animator* animator = mAnimator.get();
    if (animator == nullptr || !animator->isActiveAndEnabled() || animator->layerCount() == 0 ||
        !IsClipExist(animClipName))
        return false;
    animator->crossFadeInFixedTime(animClipName, fixedTransitionDuration, layer);
    return true;
}

void LAnimatorCtrl::SetStateStart(const std::string& animName, const LAnimatorStateAction& act) {
    AddEvent(EAnimatorEventType::OnStart, animName, act);
}

void LAnimatorCtrl::SetStateEnd(const std::string& animName, const LAnimatorStateAction& act) {
    AddEvent(EAnimatorEventType::OnEnd, animName, act);
}

void LAnimatorCtrl::AddEvent(EAnimatorEventType type, const std::string& animName,
                             const LAnimatorStateAction& act) {
    std::shared_ptr<LAnimatorEventInfo> record = LAnimatorEventInfo::Get();
    record->animEvent = act;
    record->animEventType = type;
    // The hash is later compared with the state's short name hash, so events need the short name,
    // although IsPlaying also accepts a full path. Duplicates are not merged: registering twice
    // fires twice.
    record->nameHash = engine::Animator::stringToHash(animName);
    mEventList.push_back(std::move(record));
}

void LAnimatorCtrl::onUpdate() {
    engine::Animator* animator = mAnimator.get();
    if (mEventList.empty() || animator == nullptr || !animator->hasController()) return;
    // One sample serves the whole pass, so a cross-fade started by a callback does not change
    // which of the remaining events match.
    mCurrentState = animator->getCurrentAnimatorStateInfo(mAnimLayer);
    // From the end, so that events a callback registers wait for the next frame.
    for (std::size_t i = mEventList.size(); i-- > 0;) {
        if (i >= mEventList.size()) continue;  // a callback took records out
        // A copy of the pointer keeps the record alive even if its own callback empties the list.
        const std::shared_ptr<LAnimatorEventInfo> record = mEventList[i];
        if (record->nameHash != mCurrentState.shortNameHash) continue;
        // Both tests are thresholds, not exact moments: at 1.25 a pending start and a pending end
        // of the same state both fire in this frame.
        const bool fire = (record->animEventType == EAnimatorEventType::OnStart &&
                           mCurrentState.normalizedTime > 0.0f) ||
                          (record->animEventType == EAnimatorEventType::OnEnd &&
                           mCurrentState.normalizedTime >= 1.0f);
        if (!fire) continue;
        LFrameExtension::DoFrameAction(record->animEvent, *this, mCurrentState);
        // The callback may have shifted the list, so the record is looked up again by pointer
        // instead of trusting i.
        auto it = std::find(mEventList.begin(), mEventList.end(), record);
        // Whoever took the record out has dealt with it, so it is not released a second time here.
        if (it == mEventList.end()) continue;
        mEventList.erase(it);
        record->Release();
    }
}

LAnimatorCtrl& LAnimatorCtrl::SetSpeed(float speed) {
    if (speed == mSpeed) return *this;
    mSpeed = speed;
    // A changed speed is applied at once, even while paused: with 1 stored and the animator at 0,
    // SetSpeed(2) sets it running at 2.
    if (engine::Animator* animator = mAnimator.get()) animator->speed = speed;
    return *this;
}

void LAnimatorCtrl::PlayOrResume() {
    if (engine::Animator* animator = mAnimator.get()) animator->speed = mSpeed;
}

void LAnimatorCtrl::StopOrPause() {
    if (engine::Animator* animator = mAnimator.get()) animator->speed = 0.0f;
}

LAnimatorCtrl& LAnimatorCtrl::SetCullingMode(engine::AnimatorCullingMode mode) {
    // Unlike the speed, the mode is not stored here, so a call without an animator is lost.
    if (engine::Animator* animator = mAnimator.get()) animator->cullingMode = mode;
    return *this;
}

void LAnimatorCtrl::SetIntParm(const std::string& key, int val) {
    if (engine::Animator* animator = mAnimator.get()) animator->setInteger(key, val);
}

bool LAnimatorCtrl::IsPlaying(const std::string& animClipName) const {
    const engine::Animator* animator = mAnimator.get();
    // Asks the animator directly instead of using mCurrentState, which is only refreshed while
    // events are pending.
    return animator != nullptr &&
           animator->getCurrentAnimatorStateInfo(mAnimLayer).isName(animClipName);
}

const engine::AnimationClip* LAnimatorCtrl::FindClip(const std::string& clipName) const {
    if (!mClipInfos) return nullptr;
    for (const auto& clip : *mClipInfos)
        if (clip && clip->name() == clipName) return clip.get();
    return nullptr;
}

bool LAnimatorCtrl::IsClipExist(const std::string& clipName) const {
    return FindClip(clipName) != nullptr;
}

float LAnimatorCtrl::GetClipTime(const std::string& clipName) const {
    const engine::AnimationClip* clip = FindClip(clipName);
    return clip != nullptr ? clip->length() : 0.0f;
}

bool LAnimatorCtrl::IsInTransition() const {
    const engine::Animator* animator = mAnimator.get();
    return animator != nullptr && animator->isInTransition(mAnimLayer);
}

float LAnimatorCtrl::NormalizedTime() const {
    const engine::Animator* animator = mAnimator.get();
    // Not limited to 1: a looping state a quarter into its third round gives 2.25.
    return animator != nullptr ? animator->getCurrentAnimatorStateInfo(mAnimLayer).normalizedTime
                               : 0.0f;
}

}  // namespace lframe
