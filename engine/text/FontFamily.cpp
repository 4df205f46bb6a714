/*
 * Picks the real face for a style where the family has one, and otherwise the closest face plus
 * flags for what to synthesise.
 */
#include "engine/text/FontFamily.h"

namespace engine {

FontFace FontFamily::face(FontStyle style) const noexcept {
    // Bit 0 is bold and bit 1 italic, so BoldAndItalic (3) sets both.
    const int bits = static_cast<int>(style);
    return face((bits & 1) != 0, (bits & 2) != 0);
}

FontFace FontFamily::face(bool wantBold, bool wantItalic) const noexcept {
    if (!regular) return {};
    if (wantBold && wantItalic) {
        if (boldItalic) return {boldItalic.get(), false, false};
        // A real bold is preferred to a real italic; only the other trait is synthesised.
        if (bold) return {bold.get(), false, true};
        if (italic) return {italic.get(), true, false};
        return {regular.get(), true, true};
    }
    if (wantBold) return bold ? FontFace{bold.get(), false, false} : FontFace{regular.get(), true};
    if (wantItalic)
        return italic ? FontFace{italic.get(), false, false} : FontFace{regular.get(), false, true};
    return {regular.get(), false, false};
}

}  // namespace engine
