// Typing a text into a label over time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/tween/Tween.h"

namespace engine {

class Text;

/// A tween that types `text` into `label` over `duration` seconds, linearly: after a share s of
/// the time the label shows the first ⌊s × n⌋ of the text's n characters. Rich-text tags (<b>,
/// <i>, <color=...>, <size=N> and their ends) are not typed one by one: each appears whole with
/// the character after it, and the tags still open where the typed part ends are closed, so the
/// label always holds valid markup. At the end the label shows `text` exactly. The label owns
/// the tween (it ends with the label); complete() shows the whole text at once.
///
/// \code
///   engine::Tween typing = engine::typeText(dialogue, "<b>Hello</b> there", 1.5f);
///   ...
///   if (typing.isPlaying()) typing.complete();   // a tap shows the rest
/// \endcode
Tween typeText(Text& label, std::string text, float duration);

/// The part of `text` typed when `characters` characters show: tags kept whole, open tags
/// closed (what typeText() shows at each step).
[[nodiscard]] std::string typedPrefix(std::string_view text, std::size_t characters);
/// The characters of `text` that typing counts (tags left out).
[[nodiscard]] std::size_t typedLength(std::string_view text);

}  // namespace engine
