// HTML colour texts: hexadecimal forms and the named colours.
#include "engine/math/Color.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

// Each value packs red, green and blue as 0xRRGGBB, with no alpha. The array size must equal the
// number of entries: a larger size would add entries with an empty name, and an empty text would
// then match one and parse as black.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x00008B},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"gray", 0x808080},      {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
    {"maroon", 0x800000},    {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
    {"teal", 0x008080},      {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
}};

// Gives 0..15, or -1 for any other character, so callers must test the sign before doing
// arithmetic with the result.
int hexDigit(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char lowerAscii(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Folds only A to Z on both sides, so the result does not depend on the locale.
bool equalsIgnoreCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

float channel(int value) noexcept {
    return static_cast<float>(value) / 255.0f;
}

// Takes the digits without their '#'. `out` is written only once every digit has proved valid; on
// failure it is left as it was, and parseHtmlColor does the reset.
bool parseHex(std::string_view digits, Color& out) noexcept {
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    const bool shortForm = n <= 4;
    const std::size_t channels = shortForm ? n : n / 2;
    // Alpha starts at 255, so the 3 and 6 digit forms, which fill only three channels, come out
    // opaque.
    int values[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < channels; ++i) {
        if (shortForm) {
            const int d = hexDigit(digits[i]);
            if (d < 0) return false;
            values[i] = d * 17;  // one digit stands for itself twice: F -> FF
        } else {
            // Two digits per channel, high one first: "80" gives 8 * 16 + 0 = 128.
            const int hi = hexDigit(digits[2 * i]);
            const int lo = hexDigit(digits[2 * i + 1]);
            if (hi < 0 || lo < 0) return false;
            values[i] = hi * 16 + lo;
        }
    }
    out = Color{channel(values[0]), channel(values[1]), channel(values[2]), channel(values[3])};
    return true;
}

}  // namespace

bool parseHtmlColor(std::string_view text, Color& out) noexcept {
    // A text starting with '#' is never looked up as a name; if its digits are bad it drops to the
    // failure exit below.
    if (!text.empty() && text.front() == '#') {
        if (parseHex(text.substr(1), out)) return true;
    } else {
        for (const auto& named : kNamedColors) {
            if (equalsIgnoreCase(text, named.name)) {
                // For darkblue, 0x00008B, the shifts and masks give 0, 0 and 139.
                out = Color{channel(static_cast<int>((named.rgb >> 16) & 0xFF)),
                            channel(static_cast<int>((named.rgb >> 8) & 0xFF)),
                            channel(static_cast<int>(named.rgb & 0xFF)), 1.0f};
                return true;
            }
        }
    }
    out = Color::clear;
    return false;
}

}  // namespace engine
