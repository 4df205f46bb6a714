// LTimeInterval: configuration, start/end and the per-frame advance of one timer.
#include "time/LTimeInterval.h"

#include "core/LFrame.h"
#include "core/LFrameExtension_Callbacks.h"
#include "engine/frame/FrameTime.h"
#include "time/LTime.h"

namespace lframe {

// Paces a callback by a real-time mark while a separate count moves up or down by each frame's
// elapsed time. The setters only store values and return the timer for chaining. Start arms both
// mark and count, UpdateTime moves them, and a spent countdown goes through End, which keeps the
// configuration for another Start.
LTimeInterval& LTimeInterval::SetInterval(float second) {
    interval = second;
    return *this;
}

LTimeInterval& LTimeInterval::SetSecond(float second, ETime_UpdateType typ) {
    mSetSecond = second;
    mSecond = second;
    updateType = typ;
    return *this;
}

LTimeInterval& LTimeInterval::SetIgnoreTimeScale(bool val) {
    mIgnoreTimeScale = val;
    return *this;
}

LTimeInterval& LTimeInterval::SetIntervalAction(const FrameAction<float, float>& act) {
    intervalAction = act;
    return *this;
}

LTimeInterval& LTimeInterval::SetEndAction(const FrameAction<float, float>& act) {
    endAction = act;
    return *this;
}

void LTimeInterval::CallInterval() const {
    LFrameExtension::DoFrameAction(intervalAction, mSecond, static_cast<float>(mIntervalCount));
}

void LTimeInterval::PreStart() {
    CallInterval();
}

void LTimeInterval::Start() {
    OnWorking = true;
    timer = LFrame::Time().RealTime;
    mSecond = mSetSecond;
}

void LTimeInterval::End() {
    // Runs before the reset below, so the callback receives the final count, which can be
    // negative.
    LFrameExtension::DoFrameAction(endAction, mSecond, static_cast<float>(mIntervalCount));
    OnWorking = false;
    mSecond = mSetSecond;
}

void LTimeInterval::CleanUp() {
    OnWorking = false;
    Used = false;
    intervalAction = {};
    endAction = {};
    mIntervalCount = 0;
    interval = 0.0f;
    timer = 0.0f;
    mSetSecond = 0.0f;
    mSecond = 0.0f;
}

void LTimeInterval::UpdateTime(STimeInfo timeInfo) {
    // Tested before the subtraction, so a count of 1 with 0.5 s frames reaches 0 on the second
    // update and ends on the third.
    if (updateType == ETime_UpdateType::Countdown && mSecond <= 0.0f) {
        CallInterval();
        End();
        return;
    }
    if (LFrame::Time().RealTime - timer > interval) {
        ++mIntervalCount;
        // Stepping by the interval keeps the lateness: mark 10, interval 1, real time 11.25 gives
        // mark 11, so the next call is due after 12.
        timer += interval;
        CallInterval();
    }
    const float elapsed = mIgnoreTimeScale ? timeInfo.ElapseSecond() : engine::Time::deltaTime();
    switch (updateType) {
        case ETime_UpdateType::Countdown: mSecond -= elapsed; break;
        case ETime_UpdateType::Tick: mSecond += elapsed; break;
    }
}

}  // namespace lframe
