// LFrameExtension timed calls: a component's own method called after a delay, once or
// repeatedly, on the engine's keyed delayed calls.
#pragma once

#include "core/FrameAction.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace lframe::LFrameExtension {

/// Calls `callback` on `component` after `time` seconds of scaled game time (phase
/// DelayedCalls). The callback must be a method of that very component, bound with
/// FrameAction<>::Bind(component, &Class::Method): the pending calls are kept by method, so that
/// CancelInvokeEx and IsInvoking_Ex find them, and they end with the component. Anything else
/// (a lambda, another object's method, several callables) logs the error
/// "InvokeEx: the callback is not a method of {0}" (the object's name) and schedules nothing.
/// An absent or destroyed component does nothing.
///
/// \code
///   using namespace lframe::LFrameExtension;
///   const auto blink = lframe::FrameAction<>::Bind(this, &Lamp::Blink);
///   InvokeRepeating_Ex(this, blink, 1.0f, 0.5f);   // at 1 s, then every 0.5 s
///   if (IsInvoking_Ex(this, blink)) CancelInvokeEx(this, blink);
/// \endcode
void InvokeEx(const engine::Ref<engine::Behaviour>& component, const FrameAction<>& callback,
              float time);
/// The first call after `delayTime`, then one every `repeatTime` seconds (0 or less: every
/// frame) until cancelled or the component goes.
void InvokeRepeating_Ex(const engine::Ref<engine::Behaviour>& component,
                        const FrameAction<>& callback, float delayTime, float repeatTime);
/// Cancels the pending calls of that method on the component.
void CancelInvokeEx(const engine::Ref<engine::Behaviour>& component, const FrameAction<>& callback);
/// Whether a call of that method is pending on the component.
[[nodiscard]] bool IsInvoking_Ex(const engine::Ref<engine::Behaviour>& component,
                                 const FrameAction<>& callback);

}  // namespace lframe::LFrameExtension
