// The guards every stored callback is invoked through (they tolerate an absent callback), and
// the change events of data records.
#pragma once

#include <concepts>
#include <type_traits>

#include "core/FrameAction.h"
#include "core/FrameCallback.h"
#include "core/FrameFunc.h"
#include "core/LBase_Data.h"
#include "engine/ui/UIAction.h"

namespace lframe::LFrameExtension {

/// Invokes `action` with `args` when it is present; does nothing when it is absent. Exceptions
/// thrown by the callables reach the caller.
template <class... Args>
void DoFrameAction(const FrameAction<Args...>& action, std::type_identity_t<Args>... args) {
    if (action) action.Invoke(args...);
}

/// Invokes the engine's parameterless UI callback (a control's run-time listener) when it is
/// present; does nothing when it is empty.
inline void DoFrameAction(const engine::UIAction& action) {
    if (action) action();
}

/// Returns `func`'s result when it is present, and R's empty value (0, false, empty text, null)
/// when it is absent.
template <class R, class... Args>
requires(!std::is_void_v<R>) R
    DoFrameFunc(const MulticastCallback<R, Args...>& func, std::type_identity_t<Args>... args) {
    if (!func) return R{};
    return func.Invoke(args...);
}

/// Subscribes (`isRegister` true) or unsubscribes `action` to the change event `eventId` of the
/// record `lb`. Throws LInvalidCastException when the id holds callbacks of another record type.
///
/// \code
///   using namespace lframe::LFrameExtension;
///   auto onCoins = lframe::FrameAction<PlayerData&>::Bind(this, &Hud::ShowCoins);
///   SetChangeEvent(player, onCoins, true, PlayerEvent::Coins);
///   player.coins += 10;
///   CallChangeEvent(player, PlayerEvent::Coins);  // Hud::ShowCoins(player)
/// \endcode
template <class T, FrameEventId E>
requires std::derived_from<T, LBase_Data>
void SetChangeEvent(T& lb, const std::type_identity_t<FrameAction<T&>>& action, bool isRegister,
                    const E& eventId) {
    FrameCallback& entry = lb.OnDataChange[EventKey(eventId)];
    const auto current = entry.template As<FrameAction<T&>>();
    entry = isRegister ? current + action : current - action;
}

/// Calls the subscribers of `eventId` on `lb` with `lb`. A negative id is a broadcast: every
/// entry of the record is called, whatever id it subscribed with. Entries holding callbacks of
/// another record type are skipped.
template <class T, FrameEventId E>
requires std::derived_from<T, LBase_Data>
void CallChangeEvent(T& lb, const E& eventId) {
    const int key = EventKey(eventId);
    if (key >= 0) {
        const auto found = lb.OnDataChange.find(key);
        if (found != lb.OnDataChange.end())
            DoFrameAction(found->second.template TryAs<FrameAction<T&>>(), lb);
        return;
    }
    // std::map keeps iterators valid when a subscriber adds an id during the walk.
    for (const auto& entry : lb.OnDataChange)
        DoFrameAction(entry.second.template TryAs<FrameAction<T&>>(), lb);
}

}  // namespace lframe::LFrameExtension
