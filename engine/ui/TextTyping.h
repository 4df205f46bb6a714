// Typing a text into a label over time.
#pragma once

#include <string>

#include "engine/tween/Tween.h"

namespace engine {

class Text;

/// A tween that types `text` into `label` over `duration` seconds, linearly: after a share s of
/// the time the label shows the first ⌊s × n⌋ of the text's n characters. Rich-text markup is
/// not typed character by character: each step shows the markup up to its characters
/// (richTextPrefix), so they appear in their final style. At the end the
/// label shows `text` exactly. The label owns the tween (it ends with the label); complete()
/// shows the whole text at once.
///
/// \code
///   engine::Tween typing = engine::typeText(dialogue, "<b>Hello</b> there", 1.5f);
///   ...
///   if (typing.isPlaying()) typing.complete();   // a tap shows the rest
/// \endcode
Tween typeText(Text& label, std::string text, float duration);

}  // namespace engine
