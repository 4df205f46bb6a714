/*
 * Translates between keys and their names through one table indexed by the key's number. Going
 * from key to name is a direct lookup, going from name to key a search through the same table.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine {
namespace {

// The order must match the enumerators of KeyCode: Space is 5, so "Space" stands at index 5. A
// name left out would shift those after it and leave an empty one at the end, without a compile
// error.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",       "Backspace", "Tab",         "Return",      "Escape",
    "Space",      "Delete",    "Insert",      "Home",        "End",
    "PageUp",     "PageDown",  "UpArrow",     "DownArrow",   "LeftArrow",
    "RightArrow", "LeftShift", "RightShift",  "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",  "KeypadEnter", "Alpha0",      "Alpha1",
    "Alpha2",     "Alpha3",    "Alpha4",      "Alpha5",      "Alpha6",
    "Alpha7",     "Alpha8",    "Alpha9",      "A",           "B",
    "C",          "D",         "E",           "F",           "G",
    "H",          "I",         "J",           "K",           "L",
    "M",          "N",         "O",           "P",           "Q",
    "R",          "S",         "T",           "U",           "V",
    "W",          "X",         "Y",           "Z",           "F1",
    "F2",         "F3",        "F4",          "F5",          "F6",
    "F7",         "F8",        "F9",          "F10",         "F11",
    "F12"};

}  // namespace

std::string_view toString(KeyCode key) noexcept {
    const int index = static_cast<int>(key);
    return index >= 0 && index < kKeyCodeCount ? kNames[static_cast<std::size_t>(index)]
                                               : kNames[0];
}

std::optional<KeyCode> keyCodeFromName(std::string_view name) noexcept {
    // "None" is found like the other names and gives KeyCode::None, not nullopt.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace engine
