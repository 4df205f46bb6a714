// Clip and controller assets, and animators on the manual clock.
#include <gtest/gtest.h>

#include "engine/frame/EngineSystem.h"
#include "engine/media/AnimationCurve.h"
#include "engine/media/animation/AnimationAssets.h"
#include "engine/media/animation/AnimationClip.h"
#include "engine/media/animation/Animator.h"
#include "engine/media/animation/AnimatorController.h"
#include "engine/media/animation/AnimatorOverrideController.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using engine::AnimationCurve;
using engine::Animator;

// Runs animators on a clock stepped by hand, mostly in quarter seconds, so that each pose and
// normalized time can be worked out exactly. This controller is parsed anew for each fixture test,
// which may therefore edit its graph: states[1] is Slide, and many tests clear its transitions so
// that the exit at time 1 cannot take it back to Idle. Slide moves x from 0 to 10 in one second,
// so x tells how long it has played. Later tests place the animator's write within the frame, and
// the last ones check what the asset parsers accept and report.
constexpr const char* kHeroController = R"({
  "name": "Hero",
  "parameters": [ { "name": "state", "type": "int" }, { "name": "jump", "type": "trigger" },
                  { "name": "pace", "type": "float", "default": 2 } ],
  "clips": [
    { "name": "Idle", "loop": true, "curves": [ { "property": "localPosition.x", "keys": [[0, 0], [1, 0]] } ] },
    { "name": "Slide", "curves": [ { "property": "localPosition.x", "keys": [[0, 0], [1, 10]] },
                                   { "path": "Arm", "property": "localScale.y", "keys": [[0, 1], [1, 3]] } ] },
    { "name": "Spin", "loop": true, "length": 2,
      "curves": [ { "property": "localEulerAngles.y", "keys": [[0, 0], [2, 180]] } ] }
  ],
  "layers": [ { "name": "Base Layer", "defaultState": "Idle",
    "states": [
      { "name": "Idle", "motion": "Idle", "tag": "Rest",
        "transitions": [ { "to": "Slide", "duration": 0, "conditions": [ { "parameter": "state", "mode": "equals", "threshold": 1 } ] } ] },
      { "name": "Slide", "motion": "Slide",
        "transitions": [ { "to": "Idle", "duration": 0, "hasExitTime": true, "exitTime": 1 } ] },
      { "name": "Spin", "motion": "Spin", "speed": 0.5, "speedParameter": "pace" },
      { "name": "Jump" }
    ],
    "anyStateTransitions": [ { "to": "Jump", "conditions": [ { "parameter": "jump", "mode": "if" } ] } ] } ]
})";

// Puts an animator with the controller on a hero whose child is called Arm, the path that some
// curves use to reach it. Tests change the graph through controller_, which the animator shares.
class AnimatorTest : public lframe::test::EngineFixture {
protected:
    AnimatorTest() {
        auto ctrl = engine::parseAnimatorController(kHeroController);
        EXPECT_TRUE(ctrl);
        controller_ = ctrl;
        arm_ = engine::SceneObject::create("Arm", hero_.get());
        animator_.setRuntimeAnimatorController(controller_);
    }
    [[nodiscard]] float x() const { return hero_->transform().localPosition().x; }

    // Must stay declared before animator_: members are initialised in declaration order, and
    // animator_ binds to a component added to this object.
    engine::Ref<engine::SceneObject> hero_ = engine::SceneObject::create("Hero");
    engine::Ref<engine::SceneObject> arm_;
    Animator& animator_ = *hero_->addComponent<Animator>();
    std::shared_ptr<engine::AnimatorController> controller_;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithItsInformation) {
    // The test runs no step first: a layer reports its default state without having been played.
    const auto info = animator_.getCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.isName("Idle"));
    // A state answers to its short name and to the name with its layer in front.
    EXPECT_TRUE(info.isName("Base Layer.Idle"));
    EXPECT_FALSE(info.isName("Slide"));
    EXPECT_EQ(info.shortNameHash, Animator::stringToHash("Idle"));
    EXPECT_TRUE(info.isTag("Rest"));
    EXPECT_TRUE(info.loop);
    // The Idle clip states no length, so it is the time of its last key, 1 s.
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_EQ(animator_.layerCount(), 1);
    EXPECT_EQ(animator_.layerName(0), "Base Layer");
    EXPECT_FALSE(animator_.isInTransition(0));
    // A hash of 0 stands for no next state, as no transition is running.
    EXPECT_EQ(animator_.getNextAnimatorStateInfo(0).shortNameHash, 0);
}

TEST_F(AnimatorTest, APlayedStateRunsItsClipAndItsNormalizedTimeGrowsPastOne) {
    ASSERT_TRUE(animator_.play("Slide"));
    // 0.75 s of a one-second clip: x is 10 × 0.75 = 7.5, and the arm's scale goes from 1 towards
    // 3, so 1 + 2 × 0.75 = 2.5.
    step(0.25, 3);
    auto info = animator_.getCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.75f);
    EXPECT_FALSE(info.loop);
    EXPECT_FLOAT_EQ(x(), 7.5f);
    EXPECT_FLOAT_EQ(arm_->transform().localScale().y, 2.5f);
    step(0.25, 2);
    // Its exit-time transition has taken it back to Idle; before that it passed 1.
    EXPECT_TRUE(animator_.getCurrentAnimatorStateInfo(0).isName("Idle"));

    // Without its exit transition Slide stays current, and six steps bring its normalized time to
    // 1.5. The clip does not loop, so the pose stays at its last key.
    controller_->layers[0].states[1].transitions.clear();
    animator_.play("Slide");
    step(0.25, 6);
    info = animator_.getCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.isName("Slide"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 1.5f);
    EXPECT_FLOAT_EQ(x(), 10.0f);  // held at the end
}

TEST_F(AnimatorTest, SpeedsMultiplyAndZeroPauses) {
    animator_.play("Spin");
    step(0.25, 4);  // 1 s × 0.5 × pace 2 = 1 s of a 2 s clip
    auto info = animator_.getCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(info.speed, 0.5f);
    EXPECT_FLOAT_EQ(info.speedMultiplier, 2.0f);
    // The clip turns 180 degrees in 2 s, so 1 s of it gives 90.
    EXPECT_NEAR(hero_->transform().localEulerAngles().y, 90.0f, 1e-3);
    animator_.speed = 0.0f;
    step(0.25, 4);
    EXPECT_FLOAT_EQ(animator_.getCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    animator_.speed = 1.0f;
    animator_.setFloat("pace", 1.0f);
    // One second at time scale 0.5, state speed 0.5 and pace 1 plays 0.25 s of the 2 s clip: 0.125
    // more, from 0.5 to 0.625.
    engine_->setTimeScale(0.5f);  // scaled time by default
    step(0.25, 4);
    EXPECT_FLOAT_EQ(animator_.getCurrentAnimatorStateInfo(0).normalizedTime, 0.625f);
    // Now the time scale no longer counts: 1 s × 0.5 × pace 1 plays 0.5 s of the clip, 0.25 more,
    // to 0.875.
    animator_.updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    step(0.25, 4);
    EXPECT_FLOAT_EQ(animator_.getCurrentAnimatorStateInfo(0).normalizedTime, 0.875f);
}

TEST_F(AnimatorTest, ACrossFadeKeepsTheOldStateCurrentAndBlendsUntilItsTimeHasRun) {
    animator_.play("Slide");
    step(0.25, 2);  // x = 5
    // Slide reaches its exit time 1 just as the fade ends, so its own transition to Idle must be
    // out of the way.
    controller_->layers[0].states[1].transitions.clear();
    // The fade is given in seconds, so 0.5 takes two steps. Until then the old state is the
    // current one and the target is the next one.
    ASSERT_TRUE(animator_.crossFadeInFixedTime("Idle", 0.5f));
    EXPECT_TRUE(animator_.isInTransition(0));
    EXPECT_TRUE(animator_.getCurrentAnimatorStateInfo(0).isName("Slide"));
    EXPECT_TRUE(animator_.getNextAnimatorStateInfo(0).isName("Idle"));
    step(0.25);  // half way: Slide at 0.75 (x 7.5) weighs 0.5, Idle (x 0) 0.5
    EXPECT_TRUE(animator_.isInTransition(0));
    EXPECT_FLOAT_EQ(x(), 3.75f);
    step(0.25);
    EXPECT_FALSE(animator_.isInTransition(0));
    auto info = animator_.getCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.isName("Idle"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);  // Idle played through the fade
    EXPECT_FLOAT_EQ(x(), 0.0f);
    // A duration of 0 switches at once.
    animator_.crossFadeInFixedTime("Spin", 0.0f);
    // Checked before any step: the switch is made within the call itself.
    EXPECT_FALSE(animator_.isInTransition(0));
    EXPECT_TRUE(animator_.getCurrentAnimatorStateInfo(0).isName("Spin"));
}

TEST_F(AnimatorTest, ParametersDriveTransitionsAndTriggersAreConsumed) {
    step(0.25);
    // Meets the condition of Idle's transition, equals 1. Its duration is 0, so the next step ends
    // in Slide with no blend.
    animator_.setInteger("state", 1);
    step(0.25);
    EXPECT_TRUE(animator_.getCurrentAnimatorStateInfo(0).isName("Slide"));
    // Jump is reached through the any-state transition, which applies although Slide has no
    // transition to it.
    animator_.setTrigger("jump");
    step(0.25);
    EXPECT_TRUE(animator_.getCurrentAnimatorStateInfo(0).isName("Jump"));
    // Taking the transition has reset the trigger; left set, it would go on meeting the condition.
    EXPECT_FALSE(animator_.getBool("jump"));
    EXPECT_FLOAT_EQ(animator_.getCurrentAnimatorStateInfo(0).length,
                    1.0f);  // a state without a clip
    step(0.25, 4);
    EXPECT_TRUE(animator_.getCurrentAnimatorStateInfo(0).isName("Jump"));  // never back to itself

    // Writing an unknown parameter warns and does not create it, so reading it afterwards gives 0.
    animator_.setInteger("missing", 3);
    EXPECT_EQ(animator_.getInteger("missing"), 0);
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Warning, "Animator: no parameter missing"));
    // A failed play leaves the current state alone. The layer -1 in the warning is there because
    // the call names no layer.
    EXPECT_FALSE(animator_.play("Fly"));
    EXPECT_TRUE(
        log_.containsFragment(engine::LogType::Warning, "Animator: no state Fly in layer -1"));
    EXPECT_TRUE(animator_.getCurrentAnimatorStateInfo(0).isName("Jump"));
}

TEST_F(AnimatorTest, AnOverrideControllerPlaysItsReplacementsOnTheBaseGraph) {
    auto fast = std::make_shared<engine::AnimationClip>("FastSlide");
    // From 0 to -4 in half a second, so the replacement differs from Slide in both length and
    // direction: after 0.25 s x is -2.
    fast->addCurve("", engine::AnimatedProperty::PositionX, AnimationCurve::linear(0, 0, 0.5f, -4));
    auto over = std::make_shared<engine::AnimatorOverrideController>(controller_);
    // Overrides are keyed by the name of the base's clip; the state Slide and its motion keep
    // their names.
    over->setOverride("Slide", fast);
    animator_.setRuntimeAnimatorController(over);
    const auto clips = over->animationClips();
    // The list keeps the order of the base's clips, Idle, Slide, Spin, with the replacement in
    // Slide's place.
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[1]->name(), "FastSlide");
    // Idle has no replacement: it is still listed, paired with null.
    EXPECT_EQ(over->getOverrides()[0].second, nullptr);
    // An override controller cannot be its own base, as following the bases would then never
    // arrive at a graph.
    EXPECT_FALSE(over->setRuntimeAnimatorController(over));

    // Clearing it on the base is enough, because the override controller plays the base's graph
    // and has no copy of it.
    controller_->layers[0].states[1].transitions.clear();
    animator_.play("Slide");
    step(0.25);
    EXPECT_FLOAT_EQ(animator_.getCurrentAnimatorStateInfo(0).length, 0.5f);
    EXPECT_FLOAT_EQ(x(), -2.0f);
    over->setOverride("Slide", nullptr);  // the original again, from the next pass on
    step(0.25);
    // The time played carries over in seconds, 0.25 + 0.25. Carried over as a fraction of the
    // clip, 0.5 + 0.25 would give 7.5.
    EXPECT_FLOAT_EQ(x(), 5.0f);  // half a second into the original
}

// Reads the animated position in the frame's update and after-update callbacks.
class Watcher : public engine::Behaviour {
public:
    // Must be set before the next frame runs, since the callbacks use it unchecked.
    engine::SceneObject* target = nullptr;
    // Slide's x runs from 0 to 10, so a value still at -1 means that the callback never ran.
    float inUpdate = -1.0f;
    float inLateUpdate = -1.0f;

protected:
    void onUpdate() override { inUpdate = target->transform().localPosition().x; }
    void onLateUpdate() override { inLateUpdate = target->transform().localPosition().x; }
};

TEST_F(AnimatorTest, AnimatorsWriteAfterTheUpdatesAndBeforeTheAfterUpdates) {
    auto& watcher = *hero_->addComponent<Watcher>();
    watcher.target = hero_.get();
    controller_->layers[0].states[1].transitions.clear();
    animator_.play("Slide");
    step(0.25, 3);
    // Frame 3 updates see frame 2's pose; its after-updates see its own.
    EXPECT_FLOAT_EQ(watcher.inUpdate, 5.0f);
    EXPECT_FLOAT_EQ(watcher.inLateUpdate, 7.5f);
}

// Reads the animated position where a system added after the engine's own runs: at the end of
// the DelayedCalls phase.
class PoseReader : public engine::EngineSystem {
public:
    // Must be set before the reader is added to the engine, as runPhase uses it unchecked.
    engine::SceneObject* target = nullptr;
    float seen = -1.0f;
    // The phase is ignored because the reader is registered for a single one. Each frame
    // overwrites the value, so a test sees that of the last frame.
    void runPhase(engine::FramePhase) override { seen = target->transform().localPosition().x; }
};

TEST_F(AnimatorTest, AnimatorsWriteAfterTheDelayedCallsAndBeforeTheLaterSystemsOfThePhase) {
    auto& watcher = *hero_->addComponent<Watcher>();
    watcher.target = hero_.get();
    PoseReader reader;
    reader.target = hero_.get();
    // Added after the engine's own systems, so within the phase it runs behind them and sees what
    // they left.
    engine_->addSystem(reader, {engine::FramePhase::DelayedCalls});
    controller_->layers[0].states[1].transitions.clear();
    animator_.play("Slide");
    // Due in frame 2: the animator then writes over what it put there.
    watcher.callLater(0.5, [this] { hero_->transform().setLocalPosition({100.0f, 0.0f, 0.0f}); });
    step(0.25, 2);
    // 5 is Slide at 0.5 s. A 100 here would mean that the delayed call had run after the animator.
    EXPECT_FLOAT_EQ(reader.seen, 5.0f);
    EXPECT_FLOAT_EQ(watcher.inLateUpdate, 5.0f);
    // The reader is a local that the engine refers to, so it has to be taken out before the test
    // body ends.
    engine_->removeSystem(reader);
}

TEST_F(AnimatorTest, AnimatorsWriteAfterTheTweensOfTheFrame) {
    auto& watcher = *hero_->addComponent<Watcher>();
    watcher.target = hero_.get();
    controller_->layers[0].states[1].transitions.clear();
    animator_.play("Slide");
    // A tween on the same property moves it every frame; the animator's pose is what the frame's
    // after-updates see.
    float tweened = -1.0f;
    auto tween = engine::Tween::to(*hero_, 100.0f, 200.0f, 10.0f, [this, &tweened](float value) {
        tweened = value;
        hero_->transform().setLocalPosition({value, 0.0f, 0.0f});
    });
    step(0.25, 2);
    // Shows that the tween did run in these frames; without that, the 5 below would say nothing
    // about the order.
    EXPECT_GT(tweened, 100.0f);
    EXPECT_FLOAT_EQ(watcher.inLateUpdate, 5.0f);
}

// Plays a state from its update in a chosen frame, as game code does.
class Player : public engine::Behaviour {
public:
    Animator* animator = nullptr;
    // Compared with the engine's frame count, so it has to be set before that frame's updates.
    std::int64_t playInFrame = 0;

protected:
    void onUpdate() override {
        // Equality plays the state in that one frame; in later ones it runs on undisturbed.
        if (engine::Time::frameCount() == playInFrame) animator->play("Slide");
    }
};

TEST_F(AnimatorTest, AStatePlayedDuringAFrameReachesOneSecondInTheFirstFrameOneSecondLater) {
    controller_->layers[0].states[1].transitions.clear();
    auto& player = *hero_->addComponent<Player>();
    player.animator = &animator_;
    player.playInFrame = 3;
    // The third frame's own 0.25 s is not credited to a state played during its update, so it
    // shows its first pose at time 0.
    step(0.25, 3);
    EXPECT_FLOAT_EQ(animator_.getCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    step(0.25, 3);
    EXPECT_FLOAT_EQ(animator_.getCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    // Four frames of 0.25 s after the play give exactly 1. Slide's transitions were cleared
    // because its exit time is met here.
    step(0.25);  // frame 7, one second after frame 3
    EXPECT_FLOAT_EQ(animator_.getCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, ColourAndSpriteCurvesDriveRenderers) {
    auto clip = engine::parseAnimationClip(R"({ "name": "Blink",
        "curves": [ { "path": "Arm", "property": "color.a", "keys": [[0, 1], [1, 0]] },
                    { "property": "color.g", "keys": [[0, 0], [1, 1]] } ],
        "sprites": [ { "path": "Arm", "keys": [[0, "eye_open"], [0.5, "eye_shut"]] } ] })");
    ASSERT_TRUE(clip);
    auto& sprite = *arm_->addComponent<engine::SpriteRenderer>();
    sprite.color = engine::Color::red;
    auto& mesh = *hero_->addComponent<engine::MeshRenderer>();
    // The state added next names its motion by clip name, so the clip has to be among the
    // controller's.
    controller_->addClip(clip);
    controller_->layers[0].states.push_back({.name = "Blink", .motion = "Blink"});
    animator_.play("Blink");
    step(0.25);
    // Sprite keys switch and do not blend: at 0.25 s the key at 0 holds, and at 0.5 s the second
    // one takes over at its very time.
    EXPECT_EQ(sprite.sprite, "eye_open");
    EXPECT_FLOAT_EQ(sprite.color.a, 0.75f);
    EXPECT_FLOAT_EQ(sprite.color.r, 1.0f);  // channels without a curve stay
    step(0.25);
    EXPECT_EQ(sprite.sprite, "eye_shut");
    engine::MaterialPropertyBlock block;
    // The curve without a path drives the hero's own renderer. For a mesh the colour goes into its
    // property block, while a sprite renderer's colour field is written directly.
    mesh.getPropertyBlock(block);
    EXPECT_FLOAT_EQ(block.getColor("_Color").g, 0.5f);
    EXPECT_FLOAT_EQ(block.getColor("_Color").r, 1.0f);  // from white: the renderer had no colour
}

TEST_F(AnimatorTest, AHigherLayerCoversTheOnesBelowByItsWeight) {
    auto hold = std::make_shared<engine::AnimationClip>("Hold");
    // A flat curve, so the upper layer gives 20 at any time and only the weight and the lower
    // layer change the result.
    hold->addCurve("", engine::AnimatedProperty::PositionX, AnimationCurve::constant(20.0f));
    controller_->addClip(hold);
    controller_->layers[0].states[1].transitions.clear();
    controller_->layers.push_back(
        {.name = "Upper", .defaultWeight = 0.5f, .states = {{.name = "Hold", .motion = "Hold"}}});
    // The layer was added after the fixture had set the controller, so it is set again for the
    // animator to have both layers.
    animator_.setRuntimeAnimatorController(controller_);
    ASSERT_EQ(animator_.layerCount(), 2);
    animator_.play("Slide", 0);
    step(0.25, 2);
    EXPECT_FLOAT_EQ(x(), 12.5f);  // halfway between 5 and 20
    // At full weight nothing of the lower layer shows, though Slide has meanwhile moved on to 7.5.
    animator_.setLayerWeight(1, 1.0f);
    step(0.25);
    EXPECT_FLOAT_EQ(x(), 20.0f);
    // The layer was given no default state and was never played: it starts in the one state it
    // has.
    EXPECT_TRUE(animator_.getCurrentAnimatorStateInfo(1).isName("Upper.Hold"));
}

TEST_F(AnimatorTest, WithoutAControllerThereIsNothingToPlay) {
    animator_.setRuntimeAnimatorController(nullptr);
    EXPECT_EQ(animator_.layerCount(), 0);
    EXPECT_FALSE(animator_.hasController());
    // Without a controller requests are refused and queries give zeros, and the steps that follow
    // must still run.
    EXPECT_FALSE(animator_.crossFadeInFixedTime("Idle", 0.0f));
    EXPECT_EQ(animator_.getCurrentAnimatorStateInfo(0).fullPathHash, 0);
    step(0.25, 2);
    EXPECT_FALSE(animator_.isInTransition(0));
}

TEST(AnimationAssetTest, BadAssetsNameWhatIsWrongAndGiveNothing) {
    engine::LogCapture log;
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message names the place by its path in the JSON, counted from 0: curves[0].keys[0] is
    // the first key of the first curve.
    const Case cases[] = {
        {"{ not json", "not valid JSON (at byte 4)"},
        {R"({ "loop": true })", "missing \"name\""},
        {R"({ "name": "A", "curves": [ { "property": "size", "keys": [] } ] })",
         "curves[0].property: unknown property \"size\""},
        {R"({ "name": "A", "curves": [ { "property": "color.r", "keys": [[1, 0], [0, 1]] } ] })",
         "curves[0].keys: keys must be in time order"},
        {R"({ "name": "A", "curves": [ { "property": "color.r", "keys": [["a", 1]] } ] })",
         "curves[0].keys[0]: expected [time, value]"},
    };
    for (const Case& c : cases) {
        // The second argument is no file to open: it is the name by which the error message refers
        // to the text.
        EXPECT_FALSE(engine::parseAnimationClip(c.json, "clip.json")) << c.json;
        EXPECT_TRUE(log.containsFragment(
            engine::LogType::Error, std::string("Animation: cannot read clip.json: ") + c.message))
            << c.json;
    }
    // A clip given as a string is looked up by name through a resolver, and none is passed here.
    EXPECT_FALSE(engine::parseAnimatorController(R"({ "name": "C", "clips": ["Walk"] })"));
    EXPECT_TRUE(log.containsFragment(engine::LogType::Error, "clips[0]: no clip \"Walk\""));
    EXPECT_FALSE(engine::parseAnimatorController(
        R"({ "name": "C", "layers": [ { "states": [ { "name": "S", "motion": "Nope" } ] } ] })"));
    EXPECT_TRUE(log.containsFragment(engine::LogType::Error,
                                     "layers[0].states[0].motion: no clip \"Nope\""));
    EXPECT_FALSE(engine::parseAnimatorController(
        R"({ "name": "C", "parameters": [ { "name": "p", "type": "vector" } ] })"));
    EXPECT_TRUE(log.containsFragment(engine::LogType::Error, "unknown parameter type \"vector\""));
    EXPECT_FALSE(engine::loadAnimationClip("/no/such/clip.json"));
    EXPECT_TRUE(log.containsFragment(engine::LogType::Error, "the file cannot be opened"));
}

TEST(AnimationAssetTest, ControllersFindNamedClipsAndOverridesFindTheirBase) {
    auto walk = std::make_shared<engine::AnimationClip>("Walk");
    auto heavy = std::make_shared<engine::AnimationClip>("HeavyWalk");
    // Stands in for the asset store: a parser asks it for each clip named in the text, and null
    // means that there is none.
    engine::AnimationClipResolver clips = [&](std::string_view name) {
        return name == "Walk" ? walk : name == "HeavyWalk" ? heavy : nullptr;
    };
    auto base = engine::parseAnimatorController(
        R"({ "name": "Base", "clips": ["Walk"], "layers": [ { "states": [ { "name": "Walk", "motion": "Walk" } ] } ] })",
        clips);
    ASSERT_TRUE(base);
    // The layer in the text has no name and gets this one.
    EXPECT_EQ(base->layers[0].name, "Base Layer");
    EXPECT_EQ(base->findClip("Walk"), walk);
    engine::AnimatorControllerResolver controllers = [&](std::string_view name) {
        return name == "Base" ? std::shared_ptr<engine::RuntimeAnimatorController>(base) : nullptr;
    };
    // The "base" entry makes this an override controller. Its base comes from one resolver and its
    // replacement clip from the other.
    auto over = engine::parseRuntimeAnimatorController(
        R"({ "name": "Heavy", "base": "Base", "overrides": [ { "original": "Walk", "clip": "HeavyWalk" } ] })",
        controllers, clips);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->name(), "Heavy");
    // The graph is the base's own object, not a copy; only the clip found for a motion differs.
    EXPECT_EQ(over->graph(), base.get());
    EXPECT_EQ(over->clipForMotion("Walk"), heavy);
}

}  // namespace
}  // namespace lframe::test
