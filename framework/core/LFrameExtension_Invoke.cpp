// LFrameExtension timed calls on the engine's keyed delayed calls.
#include "core/LFrameExtension_Invoke.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"

namespace lframe::LFrameExtension {

namespace {

// The key of the component's own method that `callback` binds, or empty when it binds
// something else.
std::string MethodKey(const engine::Behaviour& component, const FrameAction<>& callback) {
    // An absent callback or one with several callables has no single method to serve as the key,
    // so both give the empty key.
    if (callback.Count() != 1) return {};
    const CallbackIdentity& identity = callback.Identity(0);
    // The cast to void yields the address of the complete object, so the match does not depend on
    // where the Behaviour base sits inside the component's class.
    if (!identity.IsMember() || identity.ObjectAddress() != dynamic_cast<const void*>(&component))
        return {};
    return identity.MemberKey();
}

// Only the two scheduling calls come through here and log a rejected callback; cancelling and
// querying use MethodKey directly and stay silent.
std::string ScheduledKey(engine::Behaviour& component, const FrameAction<>& callback) {
    std::string key = MethodKey(component, callback);
    if (key.empty())
        engine::Log::error("InvokeEx: the callback is not a method of {0}", component.name());
    return key;
}

}  // namespace

void InvokeEx(const engine::Ref<engine::Behaviour>& component, const FrameAction<>& callback,
              float time) {
    engine::Behaviour* behaviour = component.get();
    if (behaviour == nullptr) return;
    std::string key = ScheduledKey(*behaviour, callback);
    if (key.empty()) return;
    // The lambda holds its own copy of the callback, because the caller's FrameAction may be gone
    // when the delay ends.
    behaviour->callLater(
        time, [callback] { callback.Invoke(); }, std::move(key));
}

void InvokeRepeating_Ex(const engine::Ref<engine::Behaviour>& component,
                        const FrameAction<>& callback, float delayTime, float repeatTime) {
    engine::Behaviour* behaviour = component.get();
    if (behaviour == nullptr) return;
    std::string key = ScheduledKey(*behaviour, callback);
    if (key.empty()) return;
    behaviour->callRepeating(
        delayTime, repeatTime, [callback] { callback.Invoke(); }, std::move(key));
}

// The key is rebuilt from the callback, so a fresh Bind of the same method on the same component
// can cancel calls scheduled through an earlier one.
void CancelInvokeEx(const engine::Ref<engine::Behaviour>& component,
                    const FrameAction<>& callback) {
    engine::Behaviour* behaviour = component.get();
    if (behaviour == nullptr) return;
    const std::string key = MethodKey(*behaviour, callback);
    if (!key.empty()) behaviour->cancelDelayedCalls(key);
}

bool IsInvoking_Ex(const engine::Ref<engine::Behaviour>& component, const FrameAction<>& callback) {
    const engine::Behaviour* behaviour = component.get();
    if (behaviour == nullptr) return false;
    const std::string key = MethodKey(*behaviour, callback);
    // A callback that could not have been scheduled here has an empty key and answers false
    // without asking the engine.
    return !key.empty() && behaviour->hasPendingDelayedCall(key);
}

}  // namespace lframe::LFrameExtension
