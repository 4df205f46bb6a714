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
    const Font* font = nullptr;
    bool syntheticBold = false;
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
    std::shared_ptr<Font> regular;
    std::shared_ptr<Font> bold;
    std::shared_ptr<Font> italic;
    std::shared_ptr<Font> boldItalic;

    /// The face for `style`; an empty face when there is no regular font.
    [[nodiscard]] FontFace face(FontStyle style) const noexcept;
    [[nodiscard]] FontFace face(bool wantBold, bool wantItalic) const noexcept;
};

}  // namespace engine
