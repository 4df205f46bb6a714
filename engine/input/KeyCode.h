// Keys of a keyboard (and the device buttons that arrive as keys), by name.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// A key. The device's back button arrives as Escape. Letters and digits are the keys, not the
/// characters they type: typed text comes separately (Input::inputString()).
///
/// Names (toString, keyCodeFromName) are the enumerators' own: "Escape", "Return", "A",
/// "Alpha1", "LeftArrow", "F5"...
///
/// \code
///   if (engine::Input::getKeyUp(engine::KeyCode::Escape)) openPauseMenu();
///   auto key = engine::keyCodeFromName("Space");   // KeyCode::Space; nullopt for unknown names
/// \endcode
enum class KeyCode : int {
    None = 0,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    KeypadEnter,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

/// One past the last key: the size of a table indexed by key.
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::F12) + 1;

/// The key's name; "None" for values outside the enumeration.
[[nodiscard]] std::string_view toString(KeyCode key) noexcept;
/// The key of that name (exact spelling, case-sensitive); nullopt when there is none.
[[nodiscard]] std::optional<KeyCode> keyCodeFromName(std::string_view name) noexcept;

}  // namespace engine
