// How a text is laid out: its fonts, size, style, colour, alignment in its rect, line spacing,
// wrapping and markup.
#pragma once

#include "engine/math/Color.h"
#include "engine/text/FontFamily.h"

namespace engine {

class FontSet;

/// Where the lines sit in the rect: upper/middle/lower by left/center/right. The numbers are
/// part of the contract: UI data stores them.
enum class TextAlignment : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// 0 for left, 0.5 for center, 1 for right: the share of the free width left of each line.
[[nodiscard]] float horizontalShare(TextAlignment alignment) noexcept;
/// 0 for upper, 0.5 for middle, 1 for lower: the share of the free height above the text.
[[nodiscard]] float verticalShare(TextAlignment alignment) noexcept;

/// The smallest and largest font size a text takes; sizes outside are clamped.
inline constexpr int kMinFontSize = 1;
inline constexpr int kMaxFontSize = 512;

/// Everything layoutText() needs besides the text. Sizes are in pixels.
///
/// \code
///   engine::TextSettings label;
///   label.fontSize = 24;
///   label.color = engine::Color::white;
///   label.alignment = engine::TextAlignment::MiddleCenter;
///   label.width = 300;
///   label.height = 80;
/// \endcode
struct TextSettings {
    /// The fonts; null means FontSet::defaults(). Must outlive the layoutText() call only.
    const FontSet* fonts = nullptr;
    /// Pixels per em, clamped to kMinFontSize..kMaxFontSize.
    int fontSize = 14;
    /// The style of text without `<b>` or `<i>` markup.
    FontStyle fontStyle = FontStyle::Normal;
    /// The colour of text without a `<color>` tag.
    Color color = Color::black;
    /// Where the text box sits in the rect.
    TextAlignment alignment = TextAlignment::UpperLeft;
    /// Multiplies the distance from one baseline to the next; 1 is the font's own, values below
    /// 0 count as 0.
    float lineSpacing = 1.0f;
    /// Parse `<b>`, `<i>`, `<color=...>`, `<size=N>` (see parseRichText); off shows them as typed.
    bool richText = true;
    /// Break lines that are wider than `width` (when `width` > 0); off, only line breaks in the
    /// text start new lines and lines may run past the rect.
    bool wrap = true;
    /// The rect the text is aligned in; the origin is its upper-left corner.
    float width = 0.0f;
    /// The rect's height (for vertical alignment).
    float height = 0.0f;
};

}  // namespace engine
