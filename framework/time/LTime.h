// LTime: the time module. It samples the engine's clocks once per frame into the shared game-time
// and real-time records, drives the pooled timers and holds the wall-clock date.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

#include "core/LBase_Module.h"
#include "engine/object/FrameTask.h"
#include "time/LTimeInterval.h"
#include "time/LTime_Date.h"
#include "time/STimeInfo.h"

namespace lframe {

/// The time module (`LFrame::Time()`). Every frame its Tick writes:
/// - `TimeInfo`: the engine's frame delta time (game time, the time scale already in it),
///   scale 1 — what the frame root hands to every module's tick;
/// - `RealTimeInfo`: real seconds since the previous sample, scale 1;
/// - `RealTime`: real seconds since app start.
/// Until the module exists both records are all zero (elapsed 0, scale 0). Modules created
/// before LTime are ticked before it, so they read the previous frame's record.
///
/// \code
///   auto& time = lframe::LFrame::Time();
///   if (time.DiffFrame(10)) RefreshMinimap();            // every tenth frame
///   time.startTask(time.WaitScaleTime(0.2f, 1.5f));      // 1.5 real seconds of slow motion
///   std::uint32_t ms = lframe::LTime::NowMsec();
/// \endcode
class LTime : public LBase_Module {
public:
    using TimeSpan = std::chrono::duration<double, std::milli>;

    static constexpr float SECOND_HOUR = 3600.0f;
    static constexpr float MSEC_SECOND = 1000.0f;

    /// The frame's game time (framework-internal; read, do not write).
    static inline STimeInfo TimeInfo{};
    /// The frame's real time (framework-internal; read, do not write).
    static inline STimeInfo RealTimeInfo{};

    /// The engine's game time since start, in whole milliseconds.
    [[nodiscard]] static std::uint32_t NowMsec();
    /// The engine's last frame delta time, in whole milliseconds.
    [[nodiscard]] static std::uint32_t DeltaMsec();
    /// `second` × 1000, truncated toward zero (negative values give 0, values beyond the range
    /// the largest count).
    [[nodiscard]] static std::uint32_t SecondToMsec(float second);
    [[nodiscard]] static float MsecToSec(float msec) { return msec / MSEC_SECOND; }
    [[nodiscard]] static float SecondToHour(float second) { return second / SECOND_HOUR; }
    [[nodiscard]] static TimeSpan ToTimeSpan(double msec) { return TimeSpan(msec); }
    [[nodiscard]] static TimeSpan ToTimeSpan(double msec_1, double msec_2) {
        return TimeSpan(msec_1 - msec_2);
    }

    /// Samples the clocks and advances the running timers; `timeInfo` is not used.
    void Tick(STimeInfo timeInfo) override;

    /// A free timer from the pool (marked used), or a new one (interval 1) when all are in use.
    /// The reference stays valid for the module's life.
    [[nodiscard]] LTimeInterval& GetInterval();
    /// Advances every running timer that was in the pool when the pass began.
    void TimeIntervalsUpdate(STimeInfo timeInfo);

    /// A frame task: sets the engine's time scale to `scale` for `waitTime` real seconds, then
    /// puts the previous scale back. Start it on a behaviour (`startTask`).
    [[nodiscard]] engine::FrameTask WaitScaleTime(float scale, float waitTime);

    /// True when the frame counter at the last sample is a multiple of `frameInterval`. An
    /// interval of 0 or less is an error: it is logged and the answer is false.
    [[nodiscard]] bool DiffFrame(int frameInterval) const;
    /// True when more than `timeInterval` real seconds passed from `logicTime` to RealTime.
    [[nodiscard]] bool DiffRealTime(float timeInterval, float logicTime) const {
        return RealTime - logicTime > timeInterval;
    }

    /// Real seconds since app start, at the last sample.
    float RealTime = 0.0f;
    /// The wall clock; made when the module is created.
    std::optional<LTime_Date> Date;
    /// The timer pool in creation order; timers are never removed.
    std::deque<LTimeInterval> mTimeIntervals;

protected:
    void OnLogicInit() override;

private:
    int frameCount = 0;
};

}  // namespace lframe
