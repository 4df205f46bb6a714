// LTimeUpdate: a component that runs one pooled timer configured from values set on it, for
// example a countdown shown in the UI, and gives the timer back when destroyed.
#pragma once

#include "core/FrameAction.h"
#include "core/LBehaviour.h"
#include "engine/object/Ref.h"
#include "time/ETimeFormat.h"
#include "time/ETime_UpdateType.h"
#include "time/LTimeInterval.h"

namespace lframe {

class LTime;

/// Set the fields, then SetTime once and StartUpdate when the count should run.
///
/// \code
///   auto& countdown = *label.sceneObject().addComponent<lframe::LTimeUpdate>();
///   countdown.OnInterval = lframe::FrameAction<float, float>::Bind(&label, &Label::ShowSeconds);
///   countdown.OnCountdownEnd = lframe::FrameAction<float, float>::Bind(&label, &Label::TimeUp);
///   countdown.SetTime(30, false);   // shows 30 at once, not running yet
///   countdown.StartUpdate();
/// \endcode
class LTimeUpdate : public LBehaviour {
public:
    float TimeInterval = 1.0f;                     ///< seconds between interval callbacks
    ETimeFormat TimeFormat = ETimeFormat::Simple;  ///< for the owner's display; not read here
    ETime_UpdateType TimeUpdateType = ETime_UpdateType::Countdown;
    FrameAction<float, float> OnCountdownEnd;
    FrameAction<float, float> OnInterval;

    /// Takes a timer from the time module and configures it from the fields, counting from
    /// `second`; reports the count once (PreStart) without starting. Call it once: each call
    /// takes another timer and only the last is given back.
    void SetTime(int second, bool IgnoreTimeScale);
    /// Reports the count and starts the timer from its starting count. Before SetTime there is
    /// no timer: an error is logged and nothing starts.
    void StartUpdate();

    /// The timer in use (owned by the time module's pool), or null before SetTime.
    LTimeInterval* mTimeInterval = nullptr;

protected:
    void OnLogicDestroy() override;

private:
    engine::Ref<LTime> mTimeOwner;  // the pool's module, so a timer is not touched after it ends
};

}  // namespace lframe
