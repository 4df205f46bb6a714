// Frame-rate analysis: slow ticks counted from the smoothed delta, strictly below the floor; the
// per-frame heap sample with its maximum and shrink time, from an injected source and from the
// process allocator.
#include <cstdlib>
#include <deque>
#include <string>

#include <gtest/gtest.h>

#include "core/LFrame.h"
#include "diagnostics/HeapSample.h"
#include "diagnostics/LFrameAnalyse.h"
#include "engine/frame/FrameTime.h"
#include "support/FrameTestSupport.h"

namespace lframe::test {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

class LFrameAnalyseTest : public FrameFixture {
protected:
    // Every frame lasts `frame` seconds from the first on, so the smoothed delta is exactly it.
    LFrameAnalyse& StartAnalyse(double frame, int floor = 30) {
        StartFramework(frame);
        LFrameAnalyse& analyse = LFrame::GetModule<LFrameAnalyse>();
        analyse.FPS_LimitFPS = floor;
        return analyse;
    }
};

struct FpsCase {
    const char* name;
    double frame;
    int floor;
    int slowTicks;  // of 10
};

class LFrameAnalyseFpsTest : public LFrameAnalyseTest,
                             public ::testing::WithParamInterface<FpsCase> {};

TEST_P(LFrameAnalyseFpsTest, EveryTickBelowTheFloorCounts) {
    const FpsCase c = GetParam();
    StartAnalyse(c.frame, c.floor);
    step(c.frame, 10);
    EXPECT_EQ(LFrameAnalyse::mFPSPverflowCount, c.slowTicks);
    EXPECT_NEAR(LFrameAnalyse::mCurrentFPS(), 1.0 / c.frame, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Floors, LFrameAnalyseFpsTest,
                         ::testing::Values(FpsCase{"Fps20Floor30", 0.05, 30, 10},
                                           FpsCase{"Fps30Floor30", 1.0 / 30.0, 30, 0},
                                           FpsCase{"Fps29_4Floor30", 0.034, 30, 10},
                                           FpsCase{"Fps60Floor60", 1.0 / 60.0, 60, 0},
                                           FpsCase{"Fps59Floor60", 1.0 / 59.0, 60, 10},
                                           FpsCase{"Fps120Floor30", 1.0 / 120.0, 30, 0}),
                         [](const ::testing::TestParamInfo<FpsCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LFrameAnalyseTest, TheSmoothedDeltaDecidesNotTheLastFrame) {
    StartAnalyse(1.0 / 60.0);
    step(1.0 / 60.0, 30);
    step(0.08);  // 12.5 fps for one frame; smoothed about 34 fps
    EXPECT_EQ(LFrameAnalyse::mFPSPverflowCount, 0);
    EXPECT_GT(LFrameAnalyse::mCurrentFPS(), 30.0f);
    step(0.08, 5);  // the smoothed rate sinks below the floor within a few frames
    EXPECT_GE(LFrameAnalyse::mFPSPverflowCount, 3);
    EXPECT_LT(LFrameAnalyse::mCurrentFPS(), 30.0f);
}

TEST_F(LFrameAnalyseTest, HeapSampleKeepsLastMaximumAndTheTimeTheHeapShrank) {
    std::deque<HeapSample> samples = {{10 * kMiB, 20 * kMiB},
                                      {30 * kMiB, 40 * kMiB},
                                      {5 * kMiB, 40 * kMiB},
                                      {5 * kMiB, 40 * kMiB},
                                      {8 * kMiB + kMiB / 2, 40 * kMiB}};
    LFrameAnalyse::HeapSource = [&samples] {
        HeapSample next = samples.front();
        samples.pop_front();
        return next;
    };
    StartAnalyse(0.25);
    const float started = engine::Time::realtimeSinceStartup();
    // gcFrame: the sample (1-based) whose frame time mLastGCTime holds, 0 for none yet.
    struct Expected {
        float used, total, max, last;
        int gcFrame;
    };
    const Expected expected[] = {{10, 20, 10, 0, 0},
                                 {30, 40, 30, 10, 0},
                                 {5, 40, 30, 30, 3},
                                 {5, 40, 30, 5, 3},
                                 {8.5f, 40, 30, 5, 3}};
    for (const Expected& e : expected) {
        step(0.25);  // the module samples once per frame, from the frame after its creation
        EXPECT_FLOAT_EQ(LFrameAnalyse::mUsedMonoHeapSize, e.used);
        EXPECT_FLOAT_EQ(LFrameAnalyse::mTotalMonoHeapSize, e.total);
        EXPECT_FLOAT_EQ(LFrameAnalyse::mUsedMonoHeapSizeMax, e.max);
        EXPECT_FLOAT_EQ(LFrameAnalyse::mLastUsedMonoHeapSize, e.last);
        EXPECT_FLOAT_EQ(LFrameAnalyse::mLastGCTime,
                        e.gcFrame == 0 ? 0.0f : started + 0.25f * e.gcFrame);
    }
    EXPECT_TRUE(samples.empty());
}

TEST_F(LFrameAnalyseTest, ProcessAllocatorFiguresFollowALargeBlock) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator bypasses the C library's statistics";
#else
    const HeapSample before = HeapSample::Take();
    void* block = std::malloc(64 * kMiB);
    ASSERT_NE(block, nullptr);
    __asm__ volatile("" : : "g"(block) : "memory");
    const HeapSample during = HeapSample::Take();
    std::free(block);
    const HeapSample after = HeapSample::Take();

    EXPECT_GE(during.usedBytes, before.usedBytes + 64 * kMiB);
    EXPECT_GE(during.reservedBytes, during.usedBytes);
    EXPECT_LT(after.usedBytes, during.usedBytes);

    // Through the module, in MiB: the shrink is seen as a collection at that frame's real time.
    StartAnalyse(0.25);
    step(0.25);
    const float baseline = LFrameAnalyse::mUsedMonoHeapSize;
    EXPECT_GT(baseline, 0.0f);
    block = std::malloc(64 * kMiB);
    __asm__ volatile("" : : "g"(block) : "memory");
    step(0.25);
    EXPECT_GE(LFrameAnalyse::mUsedMonoHeapSize, baseline + 63.0f);
    EXPECT_GE(LFrameAnalyse::mUsedMonoHeapSizeMax, LFrameAnalyse::mUsedMonoHeapSize);
    std::free(block);
    step(0.25);
    EXPECT_LT(LFrameAnalyse::mUsedMonoHeapSize, baseline + 63.0f);
    EXPECT_FLOAT_EQ(LFrameAnalyse::mLastGCTime, engine::Time::realtimeSinceStartup());
#endif
}

}  // namespace
}  // namespace lframe::test
