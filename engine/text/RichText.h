// The rich-text markup of text labels: <b>, <i>, <color=...> and <size=N>, parsed into plain
// characters with style runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

/// One stretch of characters with the same markup. `bold` and `italic` add to the text's own
/// font style; `color` and `size` (pixels per em) replace the text's own when `hasColor` is set
/// and `size` is not 0.
struct RichTextRun {
    std::size_t begin = 0;  ///< index into RichText::text of the run's first character
    std::size_t end = 0;    ///< index just past its last character
    /// Inside `<b>`.
    bool bold = false;
    /// Inside `<i>`.
    bool italic = false;
    /// Inside `<color=...>`: `color` replaces the text's.
    bool hasColor = false;
    /// The innermost `<color=...>`'s colour.
    Color color;
    /// The innermost `<size=N>`, 0 for none.
    int size = 0;

    /// Whether both runs draw alike (their ranges aside).
    [[nodiscard]] bool sameStyle(const RichTextRun& other) const noexcept {
        return bold == other.bold && italic == other.italic && hasColor == other.hasColor &&
               (!hasColor || color == other.color) && size == other.size;
    }
};

/// A text with its markup taken out: the characters to draw, for each one the byte offset in
/// the source text where it starts, and the runs covering them in order.
struct RichText {
    /// The characters to draw, markup taken out.
    std::u32string text;
    /// For each character, its byte offset in the source text.
    std::vector<std::uint32_t> sourceOffsets;
    /// Runs covering the text in order, without gaps.
    std::vector<RichTextRun> runs;
};

/// The largest size <size=N> gives; a larger N is clamped to it.
inline constexpr int kMaxRichTextSize = 512;

/// Decodes UTF-8 `source` (malformed bytes become U+FFFD) and, when `enabled`, takes out the
/// markup. With `enabled` false every character stands as written, tags included, in one run.
///
/// Markup, with tag names in any letter case:
/// - `<b>`...`</b>` bold, `<i>`...`</i>` italic;
/// - `<color=C>`...`</color>`, C an HTML colour as parseHtmlColor reads it ("#RRGGBB",
///   "#RRGGBBAA", "#RGB", "#RGBA" or a colour name), without quotes or blanks;
/// - `<size=N>`...`</size>`, N a whole number of pixels from 1 (larger values are clamped to
///   kMaxRichTextSize).
/// Tags nest. A closing tag ends the most recent open tag of its name; an open tag without a
/// closing one lasts to the end of the text (so a text typed in character by character keeps
/// its style as it grows). Anything else is text: an unknown tag, a malformed value ("<size=x>",
/// "<color=#12>"), a closing tag with nothing open to close, a '<' without its '>'.
///
/// \code
///   engine::RichText rich = engine::parseRichText("Score <b><color=#FF0000>9</color></b>", true);
///   // rich.text == U"Score 9"; rich.runs: "Score " plain, "9" bold and red.
/// \endcode
[[nodiscard]] RichText parseRichText(std::string_view source, bool enabled);

/// The text without its markup (what a typing effect counts), as UTF-8.
[[nodiscard]] std::string stripRichText(std::string_view source);

/// The start of `source` that shows its first `visibleCount` characters, with the markup that
/// comes before them: what a typing effect puts on a label at each step. Since a tag left open
/// lasts to the end, every prefix shows its characters in their final style. The whole source
/// when it has no more characters than that.
///
/// \code
///   engine::richTextPrefix("<b>Hi</b> you", 1);   // "<b>H"
/// \endcode
[[nodiscard]] std::string_view richTextPrefix(std::string_view source, std::size_t visibleCount);

}  // namespace engine
