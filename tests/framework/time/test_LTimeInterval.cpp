// Timers on the manual clock: the countdown, time scale 0, the catch-up after a long frame,
// PreStart, re-used timers, counting up, and the timer component LTimeUpdate.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LFrame.h"
#include "engine/frame/FrameTime.h"
#include "engine/object/SceneObject.h"
#include "support/FrameTestSupport.h"
#include "time/LTime.h"
#include "time/LTimeInterval.h"
#include "time/LTimeUpdate.h"

namespace lframe::test {
namespace {

/// One callback: which one, the count and the interval count it was given, the frame it came in.
struct Call {
    std::string kind;
    float second;
    float intervalCount;
    std::int64_t frame;
};

class LTimeIntervalTest : public FrameFixture {
protected:
    LTimeIntervalTest() {
        StartFramework();
        time_ = &LFrame::Time();
        step();  // the time module's first sample, so RealTime is current from here on
    }

    FrameAction<float, float> Recorder(const std::string& kind) {
        return FrameAction<float, float>([this, kind](float second, float count) {
            calls_.push_back({kind, second, count, engine::Time::frameCount()});
        });
    }
    LTimeInterval& Recorded(float interval, float second, ETime_UpdateType type) {
        return time_->GetInterval()
            .SetInterval(interval)
            .SetSecond(second, type)
            .SetIntervalAction(Recorder("interval"))
            .SetEndAction(Recorder("end"));
    }
    [[nodiscard]] std::vector<float> IntervalCounts() const {
        std::vector<float> counts;
        for (const Call& c : calls_)
            if (c.kind == "interval") counts.push_back(c.intervalCount);
        return counts;
    }

    LTime* time_ = nullptr;
    std::vector<Call> calls_;
};

TEST_F(LTimeIntervalTest, ThreeSecondCountdownCallsEachSecondThenOnceMoreAndEnds) {
    LTimeInterval& timer = Recorded(1.0f, 3.0f, ETime_UpdateType::Countdown);
    timer.Start();
    // Frames of 0.32 s: the intervals complete at 1.28, 2.24 and 3.2 s; the count reaches 0 or
    // less with the 3.2 s frame, so the next frame ends the timer.
    step(0.32, 12);

    ASSERT_EQ(calls_.size(), 5u);
    EXPECT_EQ(IntervalCounts(), (std::vector<float>{1, 2, 3, 3}));
    // Each interval callback sees the count from before its frame's advance.
    EXPECT_NEAR(calls_[0].second, 3.0f - 3 * 0.32f, 1e-4f);
    EXPECT_NEAR(calls_[2].second, 3.0f - 9 * 0.32f, 1e-4f);
    EXPECT_LE(calls_[3].second, 0.0f);
    EXPECT_EQ(calls_[4].kind, "end");
    EXPECT_EQ(calls_[4].frame, calls_[3].frame);
    EXPECT_FLOAT_EQ(calls_[4].intervalCount, 3.0f);
    EXPECT_FALSE(timer.OnWorking);
    EXPECT_FLOAT_EQ(timer.mSecond, 3.0f);  // back to its starting value for a restart
}

TEST_F(LTimeIntervalTest, TimeScaleZeroStopsTheGameTimeCountButNotTheIntervalsOrARealTimeCount) {
    engine::Time::setTimeScale(0.0f);
    LTimeInterval& game = Recorded(1.0f, 5.0f, ETime_UpdateType::Countdown);
    LTimeInterval& real =
        time_->GetInterval().SetInterval(1.0f).SetSecond(5.0f, ETime_UpdateType::Countdown);
    real.SetIgnoreTimeScale(true);
    game.Start();
    real.Start();

    step(0.25, 10);
    EXPECT_FLOAT_EQ(game.mSecond, 5.0f);
    EXPECT_EQ(IntervalCounts(), (std::vector<float>{1, 2}));  // at 1.25 and 2.25 real seconds
    EXPECT_NEAR(real.mSecond, 2.5f, 1e-4f);
}

TEST_F(LTimeIntervalTest, AfterALongFrameTheIntervalsCatchUpOnePerFrame) {
    LTimeInterval& timer = Recorded(1.0f, 100.0f, ETime_UpdateType::Countdown);
    timer.Start();
    step(3.5);
    const std::int64_t longFrame = engine::Time::frameCount();
    step(0.01, 4);

    ASSERT_EQ(calls_.size(), 3u);
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        EXPECT_EQ(calls_[i].frame, longFrame + static_cast<std::int64_t>(i));
        EXPECT_FLOAT_EQ(calls_[i].intervalCount, static_cast<float>(i + 1));
    }
}

TEST_F(LTimeIntervalTest, PreStartReportsTheCurrentCountWithoutStarting) {
    LTimeInterval& timer = Recorded(1.0f, 7.0f, ETime_UpdateType::Countdown);
    timer.PreStart();
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_FLOAT_EQ(calls_[0].second, 7.0f);
    EXPECT_FLOAT_EQ(calls_[0].intervalCount, 0.0f);

    step(1.0 / 3.0, 6);
    EXPECT_FALSE(timer.OnWorking);
    EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(LTimeIntervalTest, ReusedTimerCallsBackEveryFrameUntilItGetsAnInterval) {
    LTimeInterval& timer = Recorded(1.0f, 3.0f, ETime_UpdateType::Countdown);
    timer.Start();
    step(0.1, 3);
    timer.CleanUp();
    EXPECT_FALSE(timer.Used);
    EXPECT_FALSE(timer.OnWorking);
    EXPECT_FLOAT_EQ(timer.interval, 0.0f);
    EXPECT_EQ(timer.mIntervalCount, 0);

    LTimeInterval& again = time_->GetInterval();
    ASSERT_EQ(&again, &timer);
    again.SetSecond(10.0f, ETime_UpdateType::Tick).SetIntervalAction(Recorder("interval"));
    again.Start();
    step(0.1, 3);
    EXPECT_EQ(IntervalCounts(), (std::vector<float>{1, 2, 3}));

    again.SetInterval(1.0f);
    step(0.1, 3);
    EXPECT_EQ(IntervalCounts().size(), 3u);
}

TEST_F(LTimeIntervalTest, TickCountsUpAndARestartedCountdownKeepsItsIntervalCount) {
    LTimeInterval& up =
        time_->GetInterval().SetInterval(10.0f).SetSecond(2.0f, ETime_UpdateType::Tick);
    up.Start();
    step(0.25, 4);
    EXPECT_NEAR(up.mSecond, 3.0f, 1e-4f);

    LTimeInterval& down = Recorded(1.0f, 1.0f, ETime_UpdateType::Countdown);
    down.Start();
    step(0.3, 6);  // one interval at 1.2 s, then the end
    ASSERT_FALSE(down.OnWorking);
    EXPECT_EQ(down.mIntervalCount, 1);
    calls_.clear();
    down.Start();
    step(0.3, 4);
    EXPECT_EQ(IntervalCounts(), (std::vector<float>{2}));

    // Ending by hand reports and resets the count.
    calls_.clear();
    down.End();
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].kind, "end");
    EXPECT_FLOAT_EQ(down.mSecond, 1.0f);
}

TEST_F(LTimeIntervalTest, TimeUpdateConfiguresItsTimerAndGivesItBackWhenDestroyed) {
    auto object = engine::SceneObject::create("Countdown");
    LTimeUpdate& update = *object->addComponent<LTimeUpdate>();
    update.TimeInterval = 0.5f;
    update.OnInterval = Recorder("interval");
    update.OnCountdownEnd = Recorder("end");
    update.StartUpdate();  // no timer yet: refused with an error
    EXPECT_EQ(
        log_.texts(engine::LogType::Error),
        (std::vector<std::string>{"LTimeUpdate.StartUpdate without a timer: call SetTime first"}));
    EXPECT_TRUE(calls_.empty());
    update.SetTime(2, true);

    LTimeInterval* timer = update.mTimeInterval;
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(timer->interval, 0.5f);
    EXPECT_FLOAT_EQ(timer->mSecond, 2.0f);
    EXPECT_TRUE(timer->mIgnoreTimeScale);
    EXPECT_EQ(timer->updateType, ETime_UpdateType::Countdown);
    EXPECT_FALSE(timer->OnWorking);
    ASSERT_EQ(calls_.size(), 1u);  // PreStart

    update.StartUpdate();
    EXPECT_TRUE(timer->OnWorking);
    EXPECT_EQ(calls_.size(), 2u);
    step(0.25, 12);
    EXPECT_EQ(calls_.back().kind, "end");

    engine::destroyImmediate(*object);
    EXPECT_FALSE(timer->Used);
    EXPECT_EQ(&time_->GetInterval(), timer);
}

}  // namespace
}  // namespace lframe::test
