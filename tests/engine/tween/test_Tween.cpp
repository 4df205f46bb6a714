// Tweens and timers on the manual clock: easing, completion, game and real time, loops, kill,
// owners, and typing a text into a label.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextTyping.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

// Drives tweens and timers frame by frame on a manual clock and checks what their callbacks
// recorded. Tests start most tweens on the shared `owner_` and move time on with `step(seconds,
// frames)`, so expected values follow from frame counts. The returned handle can be dropped, as
// the tween runs without it, or kept to kill, complete or query the tween. Callbacks write into
// locals captured by reference, which must therefore outlive the last step that can call them.
class TweenTest : public lframe::test::EngineFixture {
protected:
    engine::Ref<engine::SceneObject> owner_ = engine::SceneObject::create("Owner");
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The bound is a named enumerator, so a curve added after InOutBounce goes unchecked until the
    // bound moves.
    for (int e = 0; e <= static_cast<int>(engine::Ease::InOutBounce); ++e) {
        const auto ease = static_cast<engine::Ease>(e);
        EXPECT_EQ(engine::evaluate(ease, 0.0f), 0.0f) << engine::toString(ease);
        EXPECT_EQ(engine::evaluate(ease, 1.0f), 1.0f) << engine::toString(ease);
        // Input outside 0 to 1 is clamped, so a late frame cannot push a curve past its end.
        EXPECT_EQ(engine::evaluate(ease, -2.0f), 0.0f);
        EXPECT_EQ(engine::evaluate(ease, 3.0f), 1.0f);
    }
    // OutQuad gives 1 - (1 - 0.5)² = 0.75 and InQuad gives 0.5² = 0.25.
    EXPECT_FLOAT_EQ(engine::evaluate(engine::Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(engine::evaluate(engine::Ease::InQuad, 0.5f), 0.25f);
    EXPECT_EQ(engine::kDefaultEase, engine::Ease::OutQuad);
    EXPECT_EQ(engine::toString(static_cast<engine::Ease>(99)), "Unknown");
}

TEST_F(TweenTest, AFillOverFiveSecondsFollowsTheDefaultEasingAndCompletesOnTime) {
    float fill = -1;
    int completed = 0;
    std::int64_t completedIn = 0;
    engine::Tween t =
        engine::Tween::to(*owner_, 0.0f, 1.0f, 5.0f, [&](float v) { fill = v; }).onComplete([&] {
            ++completed;
            completedIn = engine_->time().frameCount;
        });
    step(1.0 / 60, 150);  // 2.5 s
    // Half of the 5 s has passed, and no ease was set, so OutQuad applies: 0.75. The tolerance
    // absorbs the rounding of 150 summed frame times.
    EXPECT_NEAR(fill, 0.75f, 1e-4);
    EXPECT_TRUE(t.isRunning());
    // This makes 299 frames, one short of the end.
    step(1.0 / 60, 149);
    EXPECT_EQ(completed, 0);
    step();  // frame 300: 5 s
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(completedIn, 300);
    // An exact comparison: the last update delivers the end value itself, not one computed from
    // summed time.
    EXPECT_EQ(fill, 1.0f);
    EXPECT_FALSE(t.isRunning());
    step(1.0 / 60, 10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    int game = 0;
    int real = 0;
    engine::Tween::delayedCall(*owner_, 1.0f, [&] { ++game; });
    engine::Tween::delayedCall(*owner_, 1.0f, [&] { ++real; }).setRealTime(true);
    // The scale is set after both timers exist and still holds the first one back, so it acts as
    // time advances, not at creation.
    engine_->setTimeScale(0.0f);
    step(0.25, 4);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    engine_->setTimeScale(1.0f);
    // The game timer gained nothing while the scale was 0 and needs its whole second now.
    step(0.25, 4);
    EXPECT_EQ(game, 1);
}

TEST_F(TweenTest, AnEndlessTimerCallsAtTheEndOfEveryCycleUntilKilled) {
    // A hold of 0.5 s repeating every 0.1 s, released at 0.75 s: true at 0.5, 0.6 and 0.7.
    std::vector<double> holds;
    // Declared outside the callback so that the timer started in there can still be killed from
    // the test body.
    engine::Tween repeat;
    engine::Tween delay = engine::Tween::delayedCall(*owner_, 0.5f, [&] {
        holds.push_back(engine_->time().time);
        // A timer started inside another's callback first fires a full cycle later, at 0.6 s, not
        // in the same frame.
        repeat = engine::Tween::repeatForever(*owner_, 0.1f,
                                              [&] { holds.push_back(engine_->time().time); });
    });
    step(0.05, 15);  // 0.75 s
    repeat.kill();
    step(0.05, 10);
    ASSERT_EQ(holds.size(), 3u);
    EXPECT_NEAR(holds[0], 0.5, 1e-6);
    EXPECT_NEAR(holds[1], 0.6, 1e-6);
    EXPECT_NEAR(holds[2], 0.7, 1e-6);
    EXPECT_FALSE(repeat.isRunning());
    // Only the calls at 0.6 and 0.7 s are loops of this timer; the one at 0.5 s came from `delay`.
    // The count stays readable after the kill.
    EXPECT_EQ(repeat.completedLoops(), 2);
    EXPECT_FALSE(delay.isRunning());
}

TEST_F(TweenTest, AFrameSpanningSeveralCyclesEndsEachAndFiniteLoopsComplete) {
    std::vector<std::string> events;
    engine::Tween::progress(*owner_, 0.1f, {})
        .setLoops(3)
        .onStepComplete([&] { events.push_back("cycle"); })
        .onComplete([&] { events.push_back("done"); });
    // 0.25 s passes the cycle ends at 0.1 and 0.2 s and leaves the third cycle half done.
    step(0.25);
    EXPECT_EQ(events, (std::vector<std::string>{"cycle", "cycle"}));
    // The clock reaches 0.5 s, past the end at 0.3 s: one last cycle, then completion, and no
    // surplus cycles for the remaining time.
    step(0.25);
    EXPECT_EQ(events, (std::vector<std::string>{"cycle", "cycle", "cycle", "done"}));
}

TEST_F(TweenTest, KillAndADestroyedOwnerStopWithoutCallbacksAndCompleteJumpsToTheEnd) {
    int calls = 0;
    float value = 0;
    auto killed = engine::Tween::delayedCall(*owner_, 1.0f, [&] { ++calls; });
    killed.kill();
    auto other = engine::SceneObject::create("Other");
    engine::Tween::delayedCall(*other, 1.0f, [&] { ++calls; });
    engine::destroy(*other);
    // Adds 10 where the timers above add 1, so a total of exactly 10 shows that this callback ran
    // once and theirs did not.
    auto jumped = engine::Tween::to(*owner_, 2.0f, 4.0f, 1.0f, [&](float v) {
                      value = v;
                  }).onComplete([&] { calls += 10; });
    step(0.5);
    // Halfway through, complete() applies the end value and runs onComplete within the call,
    // before another frame.
    jumped.complete();
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(calls, 10);
    // Goes well past the 1 s at which the killed timer and the destroyed owner's timer would have
    // fired.
    step(1.0, 2);
    EXPECT_EQ(calls, 10);
    EXPECT_FALSE(killed.isRunning());
    // A handle that never had a tween accepts kill() and reports that it is not running.
    engine::Tween empty;
    empty.kill();
    EXPECT_FALSE(empty.isRunning());
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndEndsOnlyItsTween) {
    int fine = 0;
    auto bad =
        engine::Tween::repeatForever(*owner_, 0.1f, [] { throw std::runtime_error("boom"); });
    engine::Tween::repeatForever(*owner_, 0.1f, [&] { ++fine; });
    // `fine` must count all three frames, including the one in which the other callback throws.
    step(0.1, 3);
    EXPECT_FALSE(bad.isRunning());
    EXPECT_EQ(fine, 3);
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Exception, "boom"));
}

TEST_F(TweenTest, TypingShowsAGrowingPrefixWithItsMarkupAndCompletesAtOnce) {
    auto object = engine::SceneObject::create("Label");
    auto& label = *object->addComponent<engine::Text>();
    std::vector<std::string> shown;
    engine::Tween typing = engine::typeText(label, "<b>He</b>llo, 你好", 1.0f);
    // The pace is linear, not the default ease: 0.9, 1.8, 2.7 and 3.6 characters round down to 0,
    // 1, 2 and 3. OutQuad would already show one character at 0.1 s. Tags cost no time: the
    // opening one shows before any character, the closing one together with the "e".
    for (int i = 0; i < 4; ++i) {
        step(0.1);
        shown.push_back(label.text());
    }
    // 9 characters: 0, 1, 2 and 3 of them after 0.1 to 0.4 s, with the markup up to there.
    EXPECT_EQ(shown, (std::vector<std::string>{"<b>", "<b>H", "<b>He</b>", "<b>He</b>l"}));
    EXPECT_TRUE(typing.isPlaying());
    typing.complete();
    EXPECT_EQ(label.text(), "<b>He</b>llo, 你好");
    EXPECT_FALSE(typing.isPlaying());
    // The label owns its typing: destroyed, the tween stops quietly.
    engine::Tween again = engine::typeText(label, "abc", 1.0f);
    // `label` refers into this object and must not be used from here on; only the tween's handle
    // is.
    engine::destroyImmediate(*object);
    step(0.3, 4);
    EXPECT_FALSE(again.isRunning());
}

}  // namespace
}  // namespace lframe::test
