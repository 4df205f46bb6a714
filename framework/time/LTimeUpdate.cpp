// LTimeUpdate: configure, start and give back one pooled timer.
#include "time/LTimeUpdate.h"

#include "core/LFrame.h"
#include "engine/log/Log.h"
#include "time/LTime.h"

namespace lframe {

// Copies the component's fields into a timer borrowed from the pool, so they must be set before
// SetTime. StartUpdate then runs that timer, and destruction returns it.
void LTimeUpdate::SetTime(int second, bool IgnoreTimeScale) {
    LTime& time = LFrame::Time();
    mTimeOwner = &time;
    mTimeInterval = &time.GetInterval()
                         .SetInterval(TimeInterval)
                         .SetSecond(static_cast<float>(second), TimeUpdateType)
                         .SetIgnoreTimeScale(IgnoreTimeScale)
                         .SetIntervalAction(OnInterval)
                         .SetEndAction(OnCountdownEnd);
    mTimeInterval->PreStart();
}

void LTimeUpdate::StartUpdate() {
    if (mTimeInterval == nullptr || !mTimeOwner) {
        engine::Log::error("LTimeUpdate.StartUpdate without a timer: call SetTime first");
        return;
    }
    mTimeInterval->PreStart();
    mTimeInterval->Start();
}

void LTimeUpdate::OnLogicDestroy() {
    if (mTimeInterval != nullptr && mTimeOwner) mTimeInterval->CleanUp();
    // Once returned, the timer can be handed to another user; with the pointer null, a later
    // StartUpdate logs an error instead of restarting it.
    mTimeInterval = nullptr;
}

}  // namespace lframe
