// Text laid out for drawing and measuring: UTF-8 shaped with HarfBuzz into positioned glyphs,
// broken into lines to a width and aligned in a rect.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/text/Font.h"
#include "engine/text/TextSettings.h"

namespace engine {

/// One glyph of a layout. Positions are pixels, x to the right and y down from the upper-left
/// corner of the rect; (x, y) is the pen position on the baseline, where the glyph's own origin
/// goes.
struct PositionedGlyph {
    /// Pen x on the baseline.
    float x = 0.0f;
    /// The baseline's y.
    float y = 0.0f;
    /// How far the pen moves after it.
    float advance = 0.0f;
    /// The glyph in its font; 0 is the font's ".notdef" box (no family had the character).
    std::uint32_t glyphIndex = 0;
    /// Index into TextLayout::fonts.
    std::uint16_t font = 0;
    /// Pixels per em it is drawn at (the text's or its markup's size).
    std::uint16_t pixelSize = 0;
    /// Drawn emboldened: the family has no bold face.
    bool syntheticBold = false;
    /// Drawn slanted: the family has no italic face.
    bool syntheticItalic = false;
    /// Its colour.
    Color color;
    /// Byte offset in the source text of the first character the glyph draws.
    std::uint32_t sourceOffset = 0;
    /// Index into TextLayout::lines.
    std::uint32_t line = 0;
};

/// One line: where it sits and which glyphs it holds.
struct TextLine {
    /// Left edge after alignment.
    float x = 0.0f;
    /// The baseline's y.
    float baseline = 0.0f;
    /// Advance width, spaces at its end left out (they hang past the line's end).
    float width = 0.0f;
    /// Above the baseline: its tallest run's.
    float ascent = 0.0f;
    /// Below the baseline: its deepest run's.
    float descent = 0.0f;
    /// Index into TextLayout::glyphs of its first glyph.
    std::uint32_t firstGlyph = 0;
    /// How many glyphs it holds.
    std::uint32_t glyphCount = 0;
    /// The line's characters, as byte offsets [sourceBegin, sourceEnd) in the source text.
    std::uint32_t sourceBegin = 0;
    /// Just past its last character.
    std::uint32_t sourceEnd = 0;
};

/// A laid-out text. `width` and `height` are the text's own size (the widest line, and the
/// first line's ascent to the last line's descent); `left` and `top` are where that box sits in
/// the rect after alignment.
struct TextLayout {
    /// Every glyph, line by line.
    std::vector<PositionedGlyph> glyphs;
    /// Every line, top to bottom; none for an empty text.
    std::vector<TextLine> lines;
    /// The faces the glyphs use, kept alive with the layout.
    std::vector<std::shared_ptr<Font>> fonts;
    /// The widest line.
    float width = 0.0f;
    /// First line's ascent to last line's descent.
    float height = 0.0f;
    /// The text box's left edge in the rect.
    float left = 0.0f;
    /// The text box's top edge in the rect.
    float top = 0.0f;

    /// Whether there is nothing laid out.
    [[nodiscard]] bool empty() const noexcept { return lines.empty(); }
    /// The face `glyph` is drawn with.
    [[nodiscard]] const Font& fontOf(const PositionedGlyph& glyph) const noexcept {
        return *fonts[glyph.font];
    }
};

/// The size a text takes, for UI layout.
struct TextSize {
    /// The widest line, in pixels.
    float width = 0.0f;
    /// From the first line's ascent to the last line's descent.
    float height = 0.0f;
};

/// Lays out UTF-8 `text` as `settings` say.
///
/// - Malformed UTF-8 shows U+FFFD in its place. Control characters draw nothing; a tab advances
///   by four spaces.
/// - Each character is drawn with the first family of the font set that has it (FontSet);
///   marks, and spaces, digits and punctuation the current face has, stay in the face of the
///   characters before them. Consecutive characters of one face, size and script are shaped
///   together, left to right. Right-to-left scripts are not supported: they come out in
///   reading order, placed left to right.
/// - New lines start at '\n', "\r\n", '\r', U+2028 and U+2029. With wrapping on and a width
///   above 0, a line that would pass the width breaks at the last opportunity before it: after
///   a space, after a hyphen that follows a letter, or between two characters when either is
///   CJK (Han, kana, Hangul, fullwidth forms), except before closing punctuation ("，。」)!?")
///   and after opening punctuation ("「（(") so they stay with their neighbour. A word wider than
///   the width alone breaks between characters. Spaces at a break hang past the line's end.
/// - Line metrics come from the primary family at each size used on the line: a line is its
///   largest ascent over its largest descent, and baselines are `lineSpacing` times (descent +
///   line gap + next ascent) apart. Fallback glyphs may reach outside the line's box.
/// - Lines are aligned in the rect by `alignment`; a text larger than the rect keeps its
///   alignment and runs past it (clipping is the drawer's business). Line origins and baselines
///   are whole pixels; glyphs inside a line keep fractional pen positions.
///
/// Failure: an empty font set (no font could be found) gives an empty layout; the cause was
/// logged when the fonts were looked for. Text itself never fails.
///
/// \code
///   engine::TextSettings settings;
///   settings.fontSize = 20;
///   settings.width = 240;
///   settings.height = 60;
///   settings.alignment = engine::TextAlignment::MiddleCenter;
///   engine::TextLayout layout = engine::layoutText("<b>Hello</b>, 世界", settings);
///   for (const auto& glyph : layout.glyphs) { /* glyph.x, glyph.y, layout.fontOf(glyph) */ }
/// \endcode
[[nodiscard]] TextLayout layoutText(std::string_view text, const TextSettings& settings);

/// The size of `text` laid out as `settings` say (wrapped to `settings.width` when wrapping is
/// on): layoutText(text, settings)'s width and height.
[[nodiscard]] TextSize measureText(std::string_view text, const TextSettings& settings);

/// The width and height `text` takes on one line per paragraph, unwrapped: a label's preferred
/// width.
[[nodiscard]] TextSize measureTextUnwrapped(std::string_view text, TextSettings settings);

}  // namespace engine
