// LEvent: the event dispatcher module, a global table from event id to callbacks.
#pragma once

#include <type_traits>
#include <unordered_map>

#include "core/FrameAction.h"
#include "core/FrameCallback.h"
#include "core/LBase_Module.h"
#include "core/LFrameExtension_Callbacks.h"

namespace lframe {

/// Routes events by id. An id is any enumeration value, turned into its integer value (values of
/// different enumerations with the same number share an entry; an absent id, std::nullopt,
/// counts as 0). Each id holds callbacks of one signature; adding or removing a handler of
/// another signature throws LInvalidCastException and leaves the table unchanged. Entries are
/// never deleted: an id whose handlers were all removed keeps an absent entry, which then takes
/// handlers of any signature.
///
/// Dispatch names its argument types explicitly, so that a literal cannot silently pick another
/// signature ("text" is a const char*, not a std::string):
///
/// \code
///   auto& events = LFrame::GetModule<lframe::LEvent>();
///   lframe::FrameAction<int> onScore = lframe::FrameAction<int>::Bind(&hud, &Hud::ShowScore);
///   events.AddListener(GameEvent::Score, onScore);
///   events.Dispatch<int>(GameEvent::Score, 120);   // Hud::ShowScore(120)
///   events.Dispatch(GameEvent::Score);             // other signature: nothing happens
///   events.RemoveListener(GameEvent::Score, onScore);
/// \endcode
///
/// Main thread only.
class LEvent : public LBase_Module {
public:
    /// Adds `handler` to the callbacks of `_eventType`.
    template <FrameEventId E, class... Args>
    void AddListener(const E& _eventType, const FrameAction<Args...>& handler) {
        FrameCallback& entry = eventTable[EventKey(_eventType)];
        entry = entry.As<FrameAction<Args...>>() + handler;
    }

    /// Removes the last occurrence of `handler` from the callbacks of `_eventType`; nothing
    /// happens when the id has no entry or does not hold the handler.
    template <FrameEventId E, class... Args>
    void RemoveListener(const E& _eventType, const FrameAction<Args...>& handler) {
        const auto found = eventTable.find(EventKey(_eventType));
        if (found == eventTable.end()) return;
        found->second = found->second.template As<FrameAction<Args...>>() - handler;
    }

    /// Calls the callbacks of `_eventType` when they take exactly `Args...`; does nothing when
    /// the id has no callbacks or callbacks of another signature. Exceptions thrown by a
    /// callback reach the caller.
    template <class... Args, FrameEventId E>
    void Dispatch(const E& _eventType, std::type_identity_t<Args>... args) const {
        const auto found = eventTable.find(EventKey(_eventType));
        if (found == eventTable.end()) return;
        LFrameExtension::DoFrameAction(found->second.template TryAs<FrameAction<Args...>>(),
                                       args...);
    }

    /// The stored callbacks of the integer id, or absent.
    [[nodiscard]] FrameCallback GetEvent(int _eventType) const;

    /// The callbacks of each event id.
    std::unordered_map<int, FrameCallback> eventTable;
};

}  // namespace lframe
