// The animator controller wrapper on the demo's door controller, loaded from its bundle: state
// start and end events on the manual clock, speed, queries and failures.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "engine/media/animation/Animator.h"
#include "engine/media/animation/AnimatorOverrideController.h"
#include "media/LAnimatorCtrl.h"

namespace lframe::test {
namespace {

// Drives an animator controller in fixed 1/60 s frames and checks its state events against the
// engine's own clock. Most tests get a ready door from LoadedDoor, register callbacks, start a
// state and let TimeWhen step until a value set by a callback satisfies the condition. The
// callbacks hold references to locals of the test, so those locals must outlive the last frame in
// which an event can fire. Tests of a missing controller or of component lookup build their own
// objects instead.
constexpr double kFrame = 1.0 / 60.0;

class AnimatorCtrlTest : public MediaFixture {
protected:
    // A door whose controller is the demo's "anim/DoorSkin" override, loaded and installed.
    LAnimatorCtrl& LoadedDoor(bool playOnStart = true) {
        auto object = engine::SceneObject::create("Door");
        // Kept inactive until PlayOnStart is set, so that activation already sees the wanted
        // value; the speed test relies on this to find the animator paused.
        object->setActive(false);
        auto& ctrl = *object->addComponent<LAnimatorCtrl>();
        ctrl.PlayOnStart = playOnStart;
        object->setActive(true);
        ctrl.ForceSetAssetName("anim/DoorSkin");
        bool loaded = false;
        ctrl.CallLoadAsset(FrameAction<>([&] { loaded = true; }));
        // Waits at most RunUntil's default of 30 frames. A failed load is reported by a non-fatal
        // EXPECT, since ASSERT cannot be used in a function that returns a value.
        RunUntil([&] { return loaded; });
        EXPECT_TRUE(loaded);
        return ctrl;
    }
    double Now() const { return engine_->time().unscaledTime; }
    // Frames until `done` (at most `limit`); the time of the frame in which it held.
    template <class Pred>
    double TimeWhen(Pred done, int limit = 200) {
        // The condition is tested before each step, so one that already holds costs no frame.
        // Reaching the limit, by default 200 frames or about 3.3 s, also just returns the current
        // time, so callers check their condition afterwards.
        for (int i = 0; i < limit && !done(); ++i) step(kFrame);
        return Now();
    }
};

LAnimatorStateAction Record(std::vector<std::string>& into, std::string label) {
    return LAnimatorStateAction([&into, label](LAnimatorCtrl&, const engine::AnimatorStateInfo&) {
        into.push_back(label);
    });
}

TEST_F(AnimatorCtrlTest, AnEndEventComesOnceInTheFirstFrameAtOrAfterOneSecondOfPlay) {
    LAnimatorCtrl& door = LoadedDoor();
    ASSERT_TRUE(door.m_OverrideController);
    EXPECT_EQ(door.RuntimeCtrl, door.m_OverrideController);
    EXPECT_EQ(door.mAnimator->runtimeAnimatorController(), door.m_OverrideController);
    EXPECT_TRUE(door.IsClipExist("Open"));
    EXPECT_FALSE(door.IsClipExist("open"));  // letter case counts
    EXPECT_FLOAT_EQ(door.GetClipTime("Open"), 1.0f);
    EXPECT_FLOAT_EQ(door.GetClipTime("Nothing"), 0.0f);

    int calls = 0;
    double calledAt = 0.0;
    float endTime = 0.0f;
    door.PlayWithEndEvent(
        "Open", LAnimatorStateAction([&](LAnimatorCtrl& c, const engine::AnimatorStateInfo& s) {
            ++calls;
            calledAt = Now();
            endTime = s.normalizedTime;
            EXPECT_EQ(&c, &door);
        }));
    EXPECT_TRUE(door.IsPlaying("Open"));
    EXPECT_TRUE(door.IsPlaying("Base Layer.Open"));
    const double playedAt = Now();
    TimeWhen([&] { return calls > 0; });
    ASSERT_EQ(calls, 1);
    // Open lasts 1 s and the clock moves in steps of 1/60 s, so the end is noticed between 1 s and
    // one frame later. The 1e-6 absorbs the rounding of 60 added steps.
    EXPECT_GE(calledAt - playedAt, 1.0 - 1e-6);
    EXPECT_LT(calledAt - playedAt, 1.0 + kFrame + 1e-6);
    EXPECT_GE(endTime, 1.0f);
    EXPECT_TRUE(door.mEventList.empty());
    // The state stays past its end during these 30 frames, so an event left in the list would be
    // due again.
    step(kFrame, 30);
    EXPECT_EQ(calls, 1);
    EXPECT_GT(door.NormalizedTime(), 1.0f);  // keeps growing past the end
}

TEST_F(AnimatorCtrlTest, EventsOfOneStateFireInOneFrameTheLastRegisteredFirst) {
    LAnimatorCtrl& door = LoadedDoor();
    std::vector<std::string> calls;
    door.SetStateEnd("Open", Record(calls, "first"));
    door.SetStateEnd("Open", Record(calls, "second"));
    door.SetStateStart("Open", Record(calls, "start"));
    door.SetStateEnd("Swing", Record(calls, "other state"));
    ASSERT_TRUE(door.CrossFade("Open", 0.0f, 0));
    TimeWhen([&] { return calls.size() >= 3; });
    // Both ends of Open become due together and come out in reverse order of registration. The
    // start leads them: it was registered later, and the state begins before it ends.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "second", "first"}));
    EXPECT_EQ(door.mEventList.size(), 1u);  // Swing's end still waits
}

TEST_F(AnimatorCtrlTest, AStateStartsOnlyOnceTheCrossFadeIntoItHasRun) {
    LAnimatorCtrl& door = LoadedDoor();
    bool started = false;
    door.SetStateStart(
        "Swing", LAnimatorStateAction(
                     [&](LAnimatorCtrl&, const engine::AnimatorStateInfo&) { started = true; }));
    ASSERT_TRUE(door.CrossFade("Swing", 0.5f, 0));
    const double fadeAt = Now();
    step(kFrame);
    EXPECT_TRUE(door.IsInTransition());
    EXPECT_TRUE(door.IsPlaying("Closed"));  // the state being left is still the current one
    // fadeAt was read before the single step above, so the bound of 0.5 s, or 30 frames, covers
    // the whole fade.
    const double startedAt = TimeWhen([&] { return started; });
    ASSERT_TRUE(started);
    EXPECT_GE(startedAt - fadeAt, 0.5 - 1e-6);
    EXPECT_FALSE(door.IsInTransition());
    EXPECT_TRUE(door.IsPlaying("Swing"));
}

TEST_F(AnimatorCtrlTest, SpeedIsStoredPausedAndResumed) {
    LAnimatorCtrl& door = LoadedDoor(false);
    engine::Animator& animator = *door.mAnimator;
    EXPECT_FLOAT_EQ(animator.speed, 0.0f);  // PlayOnStart off: paused from creation
    ASSERT_TRUE(door.CrossFade("Open", 0.0f, 0));
    step(kFrame, 30);
    EXPECT_FLOAT_EQ(door.NormalizedTime(), 0.0f);

    door.SetSpeed(1.0f);  // the stored speed already: nothing changes
    EXPECT_FLOAT_EQ(animator.speed, 0.0f);
    door.PlayOrResume();
    EXPECT_FLOAT_EQ(animator.speed, 1.0f);
    step(kFrame, 30);
    // 30 frames are 0.5 s, half of the 1 s clip at speed 1; the tolerance of 0.02 leaves room for
    // one frame, about 0.017.
    EXPECT_NEAR(door.NormalizedTime(), 0.5f, 0.02f);

    // Pausing zeroes the animator's speed but leaves mSpeed at 2, which is the value PlayOrResume
    // puts back.
    door.SetSpeed(2.0f).StopOrPause();
    EXPECT_FLOAT_EQ(animator.speed, 0.0f);
    EXPECT_FLOAT_EQ(door.mSpeed, 2.0f);
    door.PlayOrResume();
    EXPECT_FLOAT_EQ(animator.speed, 2.0f);

    door.SetCullingMode(engine::AnimatorCullingMode::CullCompletely);
    EXPECT_EQ(animator.cullingMode, engine::AnimatorCullingMode::CullCompletely);
    door.SetIntParm("knocks", 3);
    EXPECT_EQ(animator.getInteger("knocks"), 3);
}

TEST_F(AnimatorCtrlTest, WithoutAControllerNothingPlaysAndNoEventIsChecked) {
    auto object = engine::SceneObject::create("Bare");
    auto& ctrl = *object->addComponent<LAnimatorCtrl>();
    ASSERT_TRUE(ctrl.mAnimator);
    step(kFrame);
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "mClipInfos Error"));
    EXPECT_FALSE(ctrl.mClipInfos.has_value());
    EXPECT_FALSE(ctrl.IsClipExist("Open"));
    std::vector<std::string> calls;
    // The event is stored although nothing can play, and without a controller it is neither fired
    // nor dropped in the ten frames that follow.
    ctrl.PlayWithEndEvent("Open", Record(calls, "end"));
    EXPECT_FALSE(ctrl.CrossFade("Open", 0.0f, 0));
    step(kFrame, 10);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ctrl.mEventList.size(), 1u);
    EXPECT_EQ(ctrl.mCurrentState.shortNameHash, 0);  // never sampled

    // A controller that cannot be loaded leaves everything as it was.
    ctrl.ForceSetAssetName("anim/Nothing");
    bool called = false;
    ctrl.CallLoadAsset(FrameAction<>([&] { called = true; }));
    step(kFrame, 10);
    EXPECT_FALSE(called);
    EXPECT_FALSE(ctrl.mAnimator->hasController());
}

TEST_F(AnimatorCtrlTest, GetFindsTheComponentBelowAnObjectOrAddsOne) {
    auto root = engine::SceneObject::create("Root");
    auto child = engine::SceneObject::create("Child", root.get());
    // An inactive child shows that Get's search below an object does not skip inactive ones.
    child->setActive(false);
    auto& inner = *child->addComponent<LAnimatorCtrl>();
    EXPECT_EQ(&LAnimatorCtrl::Get(root), &inner);
    auto other = engine::SceneObject::create("Other");
    LAnimatorCtrl& added = LAnimatorCtrl::Get(other);
    EXPECT_EQ(&added.sceneObject(), other.get());
    EXPECT_EQ(other->getComponent<LAnimatorCtrl>(), &added);
}

TEST_F(AnimatorCtrlTest, DestroyingTheComponentGivesItsPendingEventsBack) {
    LAnimatorCtrl& door = LoadedDoor();
    bool called = false;
    door.SetStateEnd("Open",
                     LAnimatorStateAction(
                         [&](LAnimatorCtrl&, const engine::AnimatorStateInfo&) { called = true; }));
    // This extra owner keeps the record readable once the controller is gone; the door reference
    // must not be used after the destruction.
    const std::shared_ptr<LAnimatorEventInfo> record = door.mEventList.front();
    engine::destroy(door);
    step(kFrame);
    EXPECT_FALSE(called);
    EXPECT_EQ(record->animEventType, EAnimatorEventType::None);  // reset by its pool
    EXPECT_FALSE(record->animEvent);
}

}  // namespace
}  // namespace lframe::test
