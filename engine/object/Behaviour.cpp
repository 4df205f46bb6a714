/*
 * Ties a behaviour to the engine's shared services: frame tasks go to the task scheduler and
 * delayed calls to the delayed-call store, both held by the one ObjectRuntime. Each request passes
 * the behaviour itself, so ids, keys and stop requests apply to its own work. The default
 * per-frame callbacks go through Lifecycle to drop the behaviour from their pass.
 */
#include "engine/object/Behaviour.h"

#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/object/detail/DelayedCalls.h"
#include "engine/object/detail/Lifecycle.h"
#include "engine/object/detail/ObjectRuntime.h"
#include "engine/object/detail/TaskScheduler.h"

namespace engine {

FrameTaskHandle Behaviour::startTask(FrameTask task) {
    // destroy() makes the first test true while the behaviour still counts as alive until the end
    // of the frame, so the two tests cover both stages.
    if (isBeingDestroyed() || !isAlive()) {
        Log::error("A frame task cannot be started on {0}: the behaviour is being destroyed",
                   name());
        return {};
    }
    // Deactivation is what ends an object's tasks; one started afterwards would have missed it.
    if (!sceneObject().activeInHierarchy()) {
        Log::error("A frame task cannot be started on {0}: the object is inactive", name());
        return {};
    }
    return ObjectRuntime::instance().tasks().start(*this, std::move(task));
}

// An override that called this would lose its own later updates.
void Behaviour::onUpdate() {
    leavePass(detail::UpdatePass::Update);
}

void Behaviour::onLateUpdate() {
    leavePass(detail::UpdatePass::LateUpdate);
}

void Behaviour::leavePass(detail::UpdatePass which) {
    Lifecycle::leavePass(*this, which);
}

void Behaviour::stopAllTasks() {
    ObjectRuntime::instance().tasks().stopTasksOf(*this);
}

Behaviour::DelayedCallId Behaviour::callLater(double seconds, std::function<void()> action,
                                              std::string key) {
    return ObjectRuntime::instance().delayedCalls().add(*this, seconds, 0.0, false,
                                                        std::move(action), std::move(key));
}

Behaviour::DelayedCallId Behaviour::callRepeating(double firstDelay, double interval,
                                                  std::function<void()> action, std::string key) {
    // The flag, not the interval, marks a repeating call: an interval of 0.0 here means every
    // frame, while callLater passes the same 0.0 for a single run.
    return ObjectRuntime::instance().delayedCalls().add(*this, firstDelay, interval, true,
                                                        std::move(action), std::move(key));
}

void Behaviour::cancelDelayedCall(DelayedCallId id) {
    ObjectRuntime::instance().delayedCalls().cancel(*this, id);
}
void Behaviour::cancelDelayedCalls() {
    ObjectRuntime::instance().delayedCalls().cancelAll(*this);
}
void Behaviour::cancelDelayedCalls(std::string_view key) {
    ObjectRuntime::instance().delayedCalls().cancelKeyed(*this, key);
}
bool Behaviour::hasPendingDelayedCall() const {
    // Reads the behaviour's own counter, so unlike the keyed test it needs no lookup.
    return delayedCallCount_ > 0;
}
bool Behaviour::hasPendingDelayedCall(std::string_view key) const {
    return ObjectRuntime::instance().delayedCalls().hasPendingKeyed(*this, key);
}
bool Behaviour::isDelayedCallPending(DelayedCallId id) const {
    return ObjectRuntime::instance().delayedCalls().isPending(*this, id);
}

}  // namespace engine
