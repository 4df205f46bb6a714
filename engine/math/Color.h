// Colours with float channels, and the parser for HTML colour texts ("#RRGGBB", "red").
#pragma once

#include <string_view>

namespace engine {

/// An RGBA colour, each channel 0..1.
struct Color {
    ///@{
    /// The channels, 0..1: red, green, blue and alpha (opacity, 1 opaque).
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
    ///@}

    ///@{
    /// A named opaque colour (gray and grey are the same, 0.5 in each channel).
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color white;
    static const Color black;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;
    ///@}
    /// Transparent black: also what a failed parseHtmlColor leaves behind.
    static const Color clear;

    /// Channel by channel, exactly.
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

/// Parses an HTML colour text into `out`:
/// - '#' and 3, 4, 6 or 8 hexadecimal digits: RGB, RGBA, RRGGBB, RRGGBBAA (a single digit
///   stands for itself twice, "#F80" is "#FF8800"); alpha is opaque when not given;
/// - a colour name, any letter case: red, cyan, blue, darkblue, lightblue, purple, yellow, lime,
///   fuchsia, white, silver, grey, gray, black, orange, brown, maroon, green, olive, navy, teal,
///   aqua, magenta (their HTML/CSS values, so "green" is #008000 and "lime" #00FF00).
/// Nothing else is accepted: no blanks around the text, no "0x", no digits without '#'.
/// On failure returns false and sets `out` to Color::clear.
///
/// \code
///   engine::Color c;
///   if (engine::parseHtmlColor("#FF000080", c)) { /* c == {1, 0, 0, 128/255} */ }
/// \endcode
[[nodiscard]] bool parseHtmlColor(std::string_view text, Color& out) noexcept;

}  // namespace engine
