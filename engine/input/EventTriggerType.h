// The kinds of event the event system sends, by number.
#pragma once

#include <string_view>

namespace engine {

/// Every event kind, numbered as the usual engines number their event triggers (data that names
/// a kind stores these numbers). Which handler interface takes each kind and with which data is
/// in EventHandlers.h.
enum class EventTriggerType : int {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

inline constexpr int kEventTriggerTypeCount = 17;

/// "PointerEnter", "PointerClick", ...; "Unknown" outside the enumeration.
[[nodiscard]] std::string_view toString(EventTriggerType type) noexcept;

}  // namespace engine
