// The state behind a Tween handle, shared by the handle and the runner.
#pragma once

#include <functional>
#include <memory>

#include "engine/object/Object.h"
#include "engine/tween/Ease.h"

namespace engine::detail {

struct TweenState {
    // The owner's liveness: the tween ends with it.
    std::shared_ptr<Liveness> owner;
    double startScaled = 0.0;
    double startReal = 0.0;
    float duration = 0.0f;
    Ease ease = kDefaultEase;
    bool realTime = false;
    int loops = 1;  // -1: endless
    int completedLoops = 0;
    bool running = true;
    std::function<void(float)> onProgress;  // gets the eased share
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
};

}  // namespace engine::detail
