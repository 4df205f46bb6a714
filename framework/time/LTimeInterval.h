// LTimeInterval: a pooled timer that counts seconds up or down and calls back at a fixed
// real-time interval. The time module owns the pool and advances running timers every frame.
#pragma once

#include "core/FrameAction.h"
#include "time/ETime_UpdateType.h"
#include "time/STimeInfo.h"

namespace lframe {

/// Take one from `LFrame::Time().GetInterval()`, configure it with the chained setters, Start
/// it, and give it back with CleanUp when done. Callbacks receive (count, interval count).
///
/// The interval is always measured in real time. The count follows game time (the engine's
/// time scale applies) unless SetIgnoreTimeScale(true). A countdown ends itself on the first
/// frame its count is 0 or below. After a long frame the interval callbacks catch up by one per
/// frame.
///
/// \code
///   auto& timer = lframe::LFrame::Time().GetInterval()
///                     .SetInterval(1)
///                     .SetSecond(10, lframe::ETime_UpdateType::Countdown)
///                     .SetIntervalAction(lframe::FrameAction<float, float>::Bind(this,
///                     &Hud::ShowSeconds)) .SetEndAction(lframe::FrameAction<float,
///                     float>::Bind(this, &Hud::TimeUp));
///   timer.Start();
///   ...
///   timer.CleanUp();   // back to the pool; drop the reference
/// \endcode
class LTimeInterval {
public:
    LTimeInterval& SetInterval(float second);
    LTimeInterval& SetSecond(float second, ETime_UpdateType typ);
    LTimeInterval& SetIgnoreTimeScale(bool val);
    LTimeInterval& SetIntervalAction(const FrameAction<float, float>& act);
    LTimeInterval& SetEndAction(const FrameAction<float, float>& act);

    /// Calls the interval callback once with the current count, without starting.
    void PreStart();
    /// Runs the timer from its starting count; the interval begins now (LTime::RealTime).
    void Start();
    /// Calls the end callback, stops and resets the count to its starting value.
    void End();
    /// Gives the timer back to the pool: stopped, free, callbacks dropped, every number 0
    /// (`interval` too, so a timer handed out again fires every frame until it is set).
    void CleanUp();

    /// The per-frame advance; `timeInfo` is the frame's real-time record.
    void UpdateTime(STimeInfo timeInfo);

    bool OnWorking = false;         ///< running; advanced every frame (framework-internal)
    bool Used = true;               ///< handed out by the pool (framework-internal)
    bool mIgnoreTimeScale = false;  ///< count in real time instead of game time
    float interval = 1.0f;          ///< real seconds between interval callbacks
    float timer = 0.0f;             ///< LTime::RealTime at which the current interval began
    float mSetSecond = 0.0f;        ///< starting count
    float mSecond = 0.0f;           ///< current count
    int mIntervalCount = 0;         ///< interval callbacks so far; a restart keeps it
    ETime_UpdateType updateType = ETime_UpdateType::Countdown;
    FrameAction<float, float> intervalAction;
    FrameAction<float, float> endAction;

private:
    void CallInterval() const;
};

}  // namespace lframe
