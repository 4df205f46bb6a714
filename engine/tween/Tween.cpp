/*
 * Creates tweens and timers and lets callers configure and control them through handles. Each
 * factory goes through start(), which fills a shared state and gives it to the current runner; the
 * handle returned points to that same state. Chained setters therefore change a tween that has
 * already been added. Timers are tweens without a progress function that rely on the end-of-cycle
 * callbacks.
 */
#include "engine/tween/Tween.h"

#include "engine/log/Log.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/detail/TweenState.h"

namespace engine {
namespace {

Tween start(const Object& owner, float duration, std::function<void(float)> onProgress) {
    auto state = std::make_shared<detail::TweenState>();
    state->owner = owner.liveness();
    state->duration = duration;
    state->onProgress = std::move(onProgress);
    if (TweenRunner* runner = TweenRunner::current()) {
        runner->add(state);
    } else {
        Log::error("Tween: no engine is running; the tween does not start");
        // The handle still holds a state, so it tests true as a bool while isRunning() answers
        // false.
        state->running = false;
    }
    return Tween(state);
}

}  // namespace

Tween Tween::to(const Object& owner, float from, float to, float duration,
                std::function<void(float)> setter) {
    return start(owner, duration, [from, to, setter = std::move(setter)](float share) {
        if (setter) setter(share >= 1.0f ? to : from + (to - from) * share);
    });
}

Tween Tween::progress(const Object& owner, float duration, std::function<void(float)> onProgress) {
    return start(owner, duration, std::move(onProgress));
}

Tween Tween::delayedCall(const Object& owner, float seconds, std::function<void()> callback) {
    // No progress function is given, so only the completion callback is left to act when the time
    // is up.
    Tween t = start(owner, seconds, {});
    t.setEase(Ease::Linear);
    return t.onComplete(std::move(callback));
}

Tween Tween::repeatForever(const Object& owner, float interval, std::function<void()> onCycle) {
    Tween t = start(owner, interval, {});
    t.setEase(Ease::Linear).setLoops(-1);
    return t.onStepComplete(std::move(onCycle));
}

Tween& Tween::setEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

Tween& Tween::setRealTime(bool realTime) {
    if (state_) state_->realTime = realTime;
    return *this;
}

Tween& Tween::setLoops(int loops) {
    // Keeps -1 and 4 as they are, while 0 and -3 become 1.
    if (state_) state_->loops = loops == -1 || loops >= 1 ? loops : 1;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    if (state_) state_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::onStepComplete(std::function<void()> callback) {
    if (state_) state_->onStepComplete = std::move(callback);
    return *this;
}

bool Tween::isRunning() const {
    // The owner is checked as well because `running` can still be set between the owner's
    // destruction and the tween's next update.
    return state_ && state_->running && state_->owner && state_->owner->alive;
}

void Tween::kill() {
    if (state_) state_->running = false;
}

void Tween::complete() {
    // Makes a call after the end, after kill() or on an empty handle do nothing, and guards the
    // dereference below.
    if (!isRunning()) return;
    TweenRunner::finish(*state_);
}

float Tween::duration() const {
    return state_ ? state_->duration : 0.0f;
}

Ease Tween::ease() const {
    return state_ ? state_->ease : kDefaultEase;
}

int Tween::completedLoops() const {
    return state_ ? state_->completedLoops : 0;
}

}  // namespace engine
