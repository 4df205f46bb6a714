// LBehaviour: guarded logic hooks over the engine callbacks.
#include "core/LBehaviour.h"

#include <exception>

#include "engine/log/Error.h"
#include "engine/log/Log.h"

namespace lframe {

void LBehaviour::RunGuarded(const std::function<void()>& body) {
    try {
        body();
    } catch (...) {
        engine::Log::error(engine::describeException(std::current_exception()).fullText());
    }
}

void LBehaviour::onCreated() {
    // Set before the hook runs, so a RegisterEvent call made inside OnLogicInit subscribes, and an
    // exception there still leaves the flag on.
    m_IsBehaviourEnable = true;
    RunGuarded([this] { OnLogicInit(); });
}

void LBehaviour::onStart() {
    RunGuarded([this] {
        OnLogicStart();
        OnRegisterEvent();
    });
}

void LBehaviour::onDestroyed() {
    RunGuarded([this] {
        OnLogicDestroy();
        // When the flag is already off, for example on a hidden form, the unsubscribing pass is
        // skipped.
        if (m_IsBehaviourEnable) {
            m_IsBehaviourEnable = false;
            OnRegisterEvent();
        }
    });
}

void LBehaviour::DelayCall(const FrameAction<>& action, float delaySec) {
    if (delaySec > 0.0f) {
        startTask(DelayCallTask(action, delaySec));
    } else {
        action.Invoke();
    }
}

// The action is taken by value because the coroutine resumes after DelayCall has returned, when a
// reference to the caller's argument could dangle.
engine::FrameTask LBehaviour::DelayCallTask(FrameAction<> action, float delaySec) {
    co_await engine::WaitForSeconds{delaySec};
    action.Invoke();
}

}  // namespace lframe
