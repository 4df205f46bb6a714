// LTime: the per-frame clock sample, the timer pool and the time conversions.
#include "time/LTime.h"

#include <limits>

#include "core/FrameLife.h"
#include "engine/frame/FrameTime.h"
#include "engine/log/Log.h"

namespace lframe {
namespace {

// Until the next engine's time module ticks, modules see elapsed 0 and scale 0 again.
[[maybe_unused]] const bool kLastsOneLife = FrameLife::AtEnd([] {
    LTime::TimeInfo = {};
    LTime::RealTimeInfo = {};
});

}  // namespace

std::uint32_t LTime::SecondToMsec(float second) {
    // The product is taken in float, as the callers' seconds are: 2.3 s is 2300 ms, where a
    // double product of the float 2.2999999523 would truncate to 2299. A float out of uint32's
    // range converts with undefined behaviour, so clamp first.
    const float msec = second * MSEC_SECOND;
    if (!(msec > 0.0f)) return 0;
    if (msec >= static_cast<float>(std::numeric_limits<std::uint32_t>::max())) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(msec);
}

std::uint32_t LTime::NowMsec() {
    return SecondToMsec(engine::Time::time());
}

std::uint32_t LTime::DeltaMsec() {
    return SecondToMsec(engine::Time::deltaTime());
}

void LTime::OnLogicInit() {
    LBase_Module::OnLogicInit();
    Date.emplace();
}

void LTime::Tick(STimeInfo timeInfo) {
    LBase_Module::Tick(timeInfo);
    frameCount = static_cast<int>(engine::Time::frameCount());
    RealTimeInfo = STimeInfo{engine::Time::realtimeSinceStartup() - RealTime, 1.0f};
    RealTime = engine::Time::realtimeSinceStartup();
    TimeInfo = STimeInfo{engine::Time::deltaTime(), 1.0f};
    TimeIntervalsUpdate(RealTimeInfo);
}

LTimeInterval& LTime::GetInterval() {
    for (LTimeInterval& interval : mTimeIntervals) {
        if (!interval.Used) {
            interval.Used = true;
            return interval;
        }
    }
    return mTimeIntervals.emplace_back();
}

void LTime::TimeIntervalsUpdate(STimeInfo timeInfo) {
    // Timers handed out during the pass wait for the next frame. A deque keeps the references
    // callers hold valid when one is appended meanwhile.
    const std::size_t count = mTimeIntervals.size();
    for (std::size_t i = 0; i < count; ++i) {
        LTimeInterval& interval = mTimeIntervals[i];
        if (interval.OnWorking) interval.UpdateTime(timeInfo);
    }
}

engine::FrameTask LTime::WaitScaleTime(float scale, float waitTime) {
    const float previous = engine::Time::timeScale();
    engine::Time::setTimeScale(scale);
    co_await engine::WaitForRealSeconds{waitTime};
    engine::Time::setTimeScale(previous);
}

bool LTime::DiffFrame(int frameInterval) const {
    if (frameInterval <= 0) {
        engine::Log::error("DiffFrame needs a positive frame interval, frameInterval = {0}",
                           frameInterval);
        return false;
    }
    return frameCount % frameInterval == 0;
}

}  // namespace lframe
