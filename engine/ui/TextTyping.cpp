/*
 * Reveals a string in a label as a tween advances, turning the elapsed share into a number of
 * visible characters.
 */
#include "engine/ui/TextTyping.h"

#include <cmath>
#include <cstddef>

#include "engine/text/RichText.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so a three-byte character
// counts once.
std::size_t characterCount(const std::string& utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

Tween typeText(Text& label, std::string text, float duration) {
    const std::size_t length = characterCount(stripRichText(text));
    Ref<Text> target(label);
    return Tween::progress(label, duration,
                           [target, text = std::move(text), length](float share) {
                               // The callback holds a Ref and checks it, since the label may be
                               // gone.
                               if (!target) return;
                               if (share >= 1.0f) {
                                   target->setText(text);
                                   return;
                               }
                               // With 11 characters, a share of 0.5 gives 5.5, so 5 are shown.
                               const auto shown = static_cast<std::size_t>(
                                   std::floor(static_cast<double>(share) * length));
                               target->setText(std::string(richTextPrefix(text, shown)));
                           })
        .setEase(Ease::Linear);
}

}  // namespace engine
