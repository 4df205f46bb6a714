// A font family: the regular face and whichever bold and italic faces exist, and the choice of
// face (real or synthesised) for a font style.
#pragma once

#include <memory>

#include "engine/text/Font.h"

namespace engine {

/// A text's font style. The numbers are part of the contract: UI data stores them.
enum class FontStyle : int { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

/// A face chosen for a style: the font, and what has to be synthesised because the family has
/// no face of that style.
struct FontFace {
    /// The face to draw with; null when the family has no regular font.
    const Font* font = nullptr;
    /// Thicken the outline: the family has no bold face for the style.
    bool syntheticBold = false;
    /// Slant the outline: the family has no italic face for the style.
    bool syntheticItalic = false;
};

/// The faces of one family. `regular` is required; a missing bold or italic face is made from
/// the nearest face present by synthetic emboldening or slanting (see Font::rasterize).
///
/// \code
///   engine::FontFamily sans{engine::Font::load(dir / "DejaVuSans.ttf"),
///                           engine::Font::load(dir / "DejaVuSans-Bold.ttf")};
///   engine::FontFace face = sans.face(engine::FontStyle::BoldAndItalic);  // bold, slanted
/// \endcode
struct FontFamily {
    /// Required: a family without it gives empty faces.
    std::shared_ptr<Font> regular;
    /// Optional; without it bold is synthesised from regular.
    std::shared_ptr<Font> bold;
    /// Optional; without it italic is synthesised from regular.
    std::shared_ptr<Font> italic;
    /// Optional; without it the nearest of bold, italic and regular is emboldened or slanted.
    std::shared_ptr<Font> boldItalic;

    /// The face for `style`; an empty face when there is no regular font.
    [[nodiscard]] FontFace face(FontStyle style) const noexcept;
    /// The face for bold and italic asked separately, as face(FontStyle) chooses it.
    [[nodiscard]] FontFace face(bool wantBold, bool wantItalic) const noexcept;
};

}  // namespace engine
