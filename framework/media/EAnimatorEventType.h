// EAnimatorEventType: the moments of an animation state that LAnimatorCtrl can report.
#pragma once

namespace lframe {

enum class EAnimatorEventType : int {
    None = 0,
    /// The state has begun playing (normalized time above 0).
    OnStart = 1,
    /// The state has played one whole round (normalized time 1 or more).
    OnEnd = 2,
    /// Carried for data; nothing registers it and it never fires.
    OnNormalizedTime = 3,
};

}  // namespace lframe
