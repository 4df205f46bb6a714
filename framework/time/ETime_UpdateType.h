// ETime_UpdateType: which way a timer counts.
#pragma once

namespace lframe {

enum class ETime_UpdateType {
    Countdown = 0,  ///< the count goes down; the timer ends at 0 or below
    Tick = 1,       ///< the count goes up without end
};

}  // namespace lframe
