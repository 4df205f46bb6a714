// The time module: conversions, the per-frame sample of game and real time, frame and real-time
// tests, the timer pool and the time-scale wait.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LFrame.h"
#include "engine/frame/FrameTime.h"
#include "support/FrameTestSupport.h"
#include "time/LTime.h"
#include "time/STimeInfo.h"

namespace lframe::test {
namespace {

TEST(LTimeConversionTest, ConversionsTruncateAndDivide) {
    const struct {
        float second;
        std::uint32_t msec;
    } toMsec[] = {{1.9999f, 1999},
                  {0.0f, 0},
                  {0.0016f, 1},
                  {2.5f, 2500},
                  {-1.0f, 0},
                  {1e12f, 0xFFFFFFFFu},
                  // the float product rounds to the whole count these seconds stand for
                  {2.3f, 2300},
                  {4.35f, 4350}};
    for (const auto& c : toMsec) EXPECT_EQ(LTime::SecondToMsec(c.second), c.msec) << c.second;

    EXPECT_FLOAT_EQ(LTime::MsecToSec(1500.0f), 1.5f);
    EXPECT_FLOAT_EQ(LTime::SecondToHour(5400.0f), 1.5f);
    EXPECT_DOUBLE_EQ(LTime::ToTimeSpan(1500.0).count(), 1500.0);
    EXPECT_DOUBLE_EQ(LTime::ToTimeSpan(2000.0, 2500.0).count(), -500.0);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(LTime::ToTimeSpan(90000.0)).count(),
              90);
}

TEST(STimeInfoTest, DefaultRecordReadsZeroWhateverItsRawTimeAndCleanUpGivesScaleOne) {
    STimeInfo info;
    info._ElapseSecond = 5.0f;
    EXPECT_FLOAT_EQ(info.ElapseSecond(), 0.0f);
    info.CleanUp();
    EXPECT_FLOAT_EQ(info._ElapseSecond, 0.0f);
    EXPECT_FLOAT_EQ(info.TickScale, 1.0f);
    info._ElapseSecond = 0.25f;
    info.TickScale = 2.0f;
    EXPECT_FLOAT_EQ(info.ElapseSecond(), 0.5f);
}

class LTimeTest : public FrameFixture {};

TEST_F(LTimeTest, NowAndDeltaMillisecondsTruncateTheEnginesGameTime) {
    StartEngine();
    step(0.0125, 2);  // game time 0.025 s
    EXPECT_EQ(LTime::DeltaMsec(), 12u);
    EXPECT_EQ(LTime::NowMsec(), 25u);
    engine::Time::setTimeScale(0.5f);
    step(0.0125);
    EXPECT_EQ(LTime::DeltaMsec(), 6u);
    EXPECT_EQ(LTime::NowMsec(), 31u);
}

TEST_F(LTimeTest, SampleWritesGameAndRealTimeAndTheFirstRealSpanCoversTheTimeSinceStart) {
    // The start-up takes a few frames (the settings copy, then the resource start-up's archive
    // copy, the unpack on the workers and the manifest open; how many depends on how fast the
    // workers are): all of them have passed when the time module is first asked for.
    const std::int64_t startFrames = StartFramework(0.2);
    ASSERT_GE(startFrames, 2);
    const float startTime = 0.2f * static_cast<float>(startFrames);
    LTime& time = LFrame::Time();
    EXPECT_FLOAT_EQ(time.RealTime, 0.0f);
    EXPECT_FLOAT_EQ(LTime::RealTimeInfo.TickScale, 0.0f);

    engine::Time::setTimeScale(0.5f);
    step(0.25);
    EXPECT_FLOAT_EQ(time.RealTime, startTime + 0.25f);
    EXPECT_FLOAT_EQ(LTime::RealTimeInfo._ElapseSecond, startTime + 0.25f);
    EXPECT_FLOAT_EQ(LTime::RealTimeInfo.TickScale, 1.0f);
    EXPECT_FLOAT_EQ(LTime::TimeInfo._ElapseSecond, 0.125f);  // the time scale is inside delta time
    EXPECT_FLOAT_EQ(LTime::TimeInfo.TickScale, 1.0f);

    // The module's own logic scale and switch do not touch the sample.
    time.SetTickLogicScale(0.0f);
    time.SetTickLogicActive(false);
    step(0.1);
    EXPECT_FLOAT_EQ(time.RealTime, startTime + 0.35f);
    EXPECT_NEAR(LTime::RealTimeInfo._ElapseSecond, 0.1f, 1e-6f);
    EXPECT_NEAR(LTime::TimeInfo._ElapseSecond, 0.05f, 1e-6f);
}

TEST_F(LTimeTest, DiffFrameIsTrueOnMultiplesOfTheIntervalAndRefusesNonPositiveOnes) {
    const std::int64_t startFrames = StartFramework();
    LTime& time = LFrame::Time();
    EXPECT_TRUE(time.DiffFrame(3));  // frame counter 0 before the first sample
    std::vector<std::int64_t> hits;
    std::vector<std::int64_t> multiples;
    for (std::int64_t frame = startFrames + 1; frame <= startFrames + 9; ++frame) {
        step();
        if (time.DiffFrame(3)) hits.push_back(frame);
        if (frame % 3 == 0) multiples.push_back(frame);
    }
    EXPECT_EQ(hits, multiples);
    EXPECT_EQ(hits.size(), 3u);

    EXPECT_FALSE(time.DiffFrame(0));
    EXPECT_FALSE(time.DiffFrame(-2));
    EXPECT_EQ(log_.count(engine::LogType::Error), 2);
}

TEST_F(LTimeTest, DiffRealTimeNeedsMoreThanTheInterval) {
    StartFramework();
    LTime& time = LFrame::Time();
    step(1.0, 5);
    ASSERT_GT(time.RealTime, 4.0f);
    EXPECT_FALSE(time.DiffRealTime(2.0f, time.RealTime - 2.0f));
    EXPECT_TRUE(time.DiffRealTime(2.0f, time.RealTime - 2.5f));
    EXPECT_FALSE(time.DiffRealTime(2.0f, time.RealTime - 1.0f));
}

TEST_F(LTimeTest, GetIntervalHandsOutFreeTimersFirstAndMakesNewOnesOtherwise) {
    StartFramework();
    LTime& time = LFrame::Time();
    LTimeInterval& first = time.GetInterval();
    LTimeInterval& second = time.GetInterval();
    EXPECT_NE(&first, &second);
    EXPECT_TRUE(first.Used);
    EXPECT_FLOAT_EQ(first.interval, 1.0f);

    first.CleanUp();
    EXPECT_EQ(&time.GetInterval(), &first);
    LTimeInterval& third = time.GetInterval();  // every timer in use: a new one
    EXPECT_EQ(time.mTimeIntervals.size(), 3u);
    EXPECT_EQ(&third, &time.mTimeIntervals.back());
    EXPECT_FLOAT_EQ(third.interval, 1.0f);
}

TEST_F(LTimeTest, TimerHandedOutDuringThePassIsFirstAdvancedNextFrame) {
    StartFramework();
    LTime& time = LFrame::Time();
    step();
    std::vector<std::string> calls;
    LTimeInterval* late = nullptr;
    LTimeInterval& early = time.GetInterval();
    early.SetInterval(0.0f).SetSecond(10.0f, ETime_UpdateType::Tick);
    early.SetIntervalAction(FrameAction<float, float>([&](float, float) {
        calls.push_back("early");
        if (late == nullptr) {
            late = &time.GetInterval();
            late->SetInterval(0.0f).SetSecond(10.0f, ETime_UpdateType::Tick);
            late->SetIntervalAction(
                FrameAction<float, float>([&](float, float) { calls.push_back("late"); }));
            late->Start();
        }
    }));
    early.Start();

    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"early"}));
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "early", "late"}));
}

TEST_F(LTimeTest, WaitScaleTimeHoldsTheScaleForRealSecondsAndRestoresIt) {
    StartFramework();
    LTime& time = LFrame::Time();
    engine::Time::setTimeScale(0.8f);
    time.startTask(time.WaitScaleTime(0.0f, 2.0f));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);

    step(0.25, 7);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(LTime::TimeInfo._ElapseSecond, 0.0f);
    step(0.25);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.8f);
}

}  // namespace
}  // namespace lframe::test
