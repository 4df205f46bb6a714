// Slow-frame count and per-frame heap sample.
#include "diagnostics/LFrameAnalyse.h"

#include <limits>

#include "core/FrameLife.h"
#include "engine/frame/FrameTime.h"

namespace lframe {
namespace {

// Counters and samples of one run.
[[maybe_unused]] const bool kLastsOneLife = FrameLife::AtEnd([] {
    LFrameAnalyse::mFPSPverflowCount = 0;
    LFrameAnalyse::mUsedMonoHeapSize = 0.0f;
    LFrameAnalyse::mTotalMonoHeapSize = 0.0f;
    LFrameAnalyse::mUsedMonoHeapSizeMax = 0.0f;
    LFrameAnalyse::mLastUsedMonoHeapSize = 0.0f;
    LFrameAnalyse::mLastGCTime = 0.0f;
    LFrameAnalyse::mAssetBundleCount = 0;
    LFrameAnalyse::HeapSource = {};
});

constexpr float kBytesPerMiB = 1024.0f * 1024.0f;

}  // namespace

float LFrameAnalyse::mCurrentFPS() noexcept {
    const float delta = engine::Time::smoothDeltaTime();
    return delta > 0.0f ? 1.0f / delta : std::numeric_limits<float>::infinity();
}

void LFrameAnalyse::Tick(STimeInfo timeInfo) {
    static_cast<void>(timeInfo);
    UpdateFPS();
}

void LFrameAnalyse::UpdateFPS() {
    // 1 / delta < floor, written as delta x floor > 1: a clock ticking at exactly the floor rate
    // has a delta (1/30 s) that binary floats cannot hold, and its reciprocal comes out a hair
    // below 30, while the product rounds back to exactly 1.
    if (engine::Time::smoothDeltaTime() * static_cast<float>(FPS_LimitFPS) > 1.0f)
        ++mFPSPverflowCount;
}

void LFrameAnalyse::SampleHeap() {
    const HeapSample sample = HeapSource ? HeapSource() : HeapSample::Take();
    mLastUsedMonoHeapSize = mUsedMonoHeapSize;
    mUsedMonoHeapSize = static_cast<float>(sample.usedBytes) / kBytesPerMiB;
    mTotalMonoHeapSize = static_cast<float>(sample.reservedBytes) / kBytesPerMiB;
    if (mUsedMonoHeapSize > mUsedMonoHeapSizeMax) mUsedMonoHeapSizeMax = mUsedMonoHeapSize;
    if (mUsedMonoHeapSize < mLastUsedMonoHeapSize)
        mLastGCTime = engine::Time::realtimeSinceStartup();
}

void LFrameAnalyse::onUpdate() {
    SampleHeap();
}

}  // namespace lframe
