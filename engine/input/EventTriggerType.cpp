/*
 * Turns an event kind into its name by using its number as an index into a fixed table, so the
 * table must keep the enumeration's order.
 */
#include "engine/input/EventTriggerType.h"

#include <array>

namespace engine {

std::string_view toString(EventTriggerType type) noexcept {
    // A name left out still compiles: the last entry becomes an empty view.
    static constexpr std::array<std::string_view, kEventTriggerTypeCount> kNames = {
        "PointerEnter",
        "PointerExit",
        "PointerDown",
        "PointerUp",
        "PointerClick",
        "Drag",
        "Drop",
        "Scroll",
        "UpdateSelected",
        "Select",
        "Deselect",
        "Move",
        "InitializePotentialDrag",
        "BeginDrag",
        "EndDrag",
        "Submit",
        "Cancel"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < kEventTriggerTypeCount ? kNames[static_cast<std::size_t>(i)] : "Unknown";
}

}  // namespace engine
