// The guards every stored callback is invoked through: they tolerate an absent callback.
#pragma once

#include <type_traits>

#include "core/FrameAction.h"
#include "core/FrameFunc.h"

namespace lframe::LFrameExtension {

/// Invokes `action` with `args` when it is present; does nothing when it is absent. Exceptions
/// thrown by the callables reach the caller.
template <class... Args>
void DoFrameAction(const FrameAction<Args...>& action, std::type_identity_t<Args>... args) {
    if (action) action.Invoke(args...);
}

/// Returns `func`'s result when it is present, and R's empty value (0, false, empty text, null)
/// when it is absent.
template <class R, class... Args>
    requires(!std::is_void_v<R>)
R DoFrameFunc(const MulticastCallback<R, Args...>& func, std::type_identity_t<Args>... args) {
    if (!func) return R{};
    return func.Invoke(args...);
}

}  // namespace lframe::LFrameExtension
