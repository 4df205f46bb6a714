#include "engine/input/HoldRepeat.h"

#include <algorithm>

#include "engine/frame/FrameLoop.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerInputModule.h"

namespace engine {
namespace {

// The manual clock's sums may fall a hair short of a repeat time.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

bool HoldRepeat::tick(bool wentDown) {
    const double now = FrameLoop::instance().time().unscaledTime;
    if (!wentDown) {
        if (count_ == 0) return false;
        float delay = 0.5f;
        float perSecond = 10.0f;
        if (EventSystem* es = EventSystem::current()) {
            if (const PointerInputModule* module = es->inputModule()) {
                delay = module->repeatDelay;
                perSecond = module->inputActionsPerSecond;
            }
        }
        const double wait = count_ == 1 ? static_cast<double>(delay)
                                        : 1.0 / static_cast<double>(std::max(perSecond, 0.001f));
        if (now + kTimeTolerance < last_ + wait) return false;
    }
    count_ = wentDown ? 1 : 2;  // only the first repeat waits longer
    last_ = now;
    return true;
}

}  // namespace engine
