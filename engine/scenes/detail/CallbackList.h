// Internal: the scene manager's callback lists: media events whose subscribers are guarded (an
// exception escaping one is logged and the next one still runs).
#pragma once

#include "engine/media/MediaEvent.h"

namespace engine::detail {

template <class... Args>
class CallbackList : public MediaEvent<Args...> {
public:
    /// Calls every subscriber present when the call began and still present when its turn
    /// comes; one added meanwhile waits for the next call.
    void invoke(Args... args) { this->invokeGuarded(args...); }
};

}  // namespace engine::detail
