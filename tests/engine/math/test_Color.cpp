// HTML colour texts: every hexadecimal length, the colour names, and what a failed parse leaves.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Color.h"

namespace lframe::test {
namespace {

// Feeds tables of colour texts to the HTML colour parser, one of texts it must accept and one of
// texts it must refuse. A row of the first table gives the expected channels in 0..255, which are
// divided by 255 to compare with the float channels of the result. Both tests start from white, so
// an output the parser left untouched shows up wherever white is not expected.
struct HtmlCase {
    std::string text;
    int r, g, b, a;  // 0..255
};

// The text is streamed into each check because the rows share these four lines, and a bare failure
// would not tell which row it came from.
void expectChannels(const engine::Color& c, const HtmlCase& want) {
    EXPECT_FLOAT_EQ(c.r, static_cast<float>(want.r) / 255.0f) << want.text;
    EXPECT_FLOAT_EQ(c.g, static_cast<float>(want.g) / 255.0f) << want.text;
    EXPECT_FLOAT_EQ(c.b, static_cast<float>(want.b) / 255.0f) << want.text;
    EXPECT_FLOAT_EQ(c.a, static_cast<float>(want.a) / 255.0f) << want.text;
}

TEST(ColorTest, ParsesEveryHexLengthAndTheNames) {
    // The short forms double each digit: in #f804, f gives 0xFF, 8 gives 0x88 and the alpha digit
    // 4 gives 0x44. Without alpha digits the alpha is 255.
    const HtmlCase cases[] = {
        {"#F80", 0xFF, 0x88, 0x00, 255},
        {"#f804", 0xFF, 0x88, 0x00, 0x44},
        {"#12aB9f", 0x12, 0xAB, 0x9F, 255},
        {"#12AB9F80", 0x12, 0xAB, 0x9F, 0x80},
        {"#000000", 0, 0, 0, 255},
        {"#FFFFFF00", 255, 255, 255, 0},
        {"red", 255, 0, 0, 255},
        {"RED", 255, 0, 0, 255},
        {"Cyan", 0, 255, 255, 255},
        {"blue", 0, 0, 255, 255},
        {"darkblue", 0, 0, 0x8B, 255},
        {"lightblue", 0xAD, 0xD8, 0xE6, 255},
        {"purple", 0x80, 0, 0x80, 255},
        {"yellow", 255, 255, 0, 255},
        {"lime", 0, 255, 0, 255},
        {"fuchsia", 255, 0, 255, 255},
        {"white", 255, 255, 255, 255},
        {"silver", 0xC0, 0xC0, 0xC0, 255},
        {"grey", 0x80, 0x80, 0x80, 255},
        {"GRAY", 0x80, 0x80, 0x80, 255},
        {"black", 0, 0, 0, 255},
        {"orange", 255, 0xA5, 0, 255},
        {"brown", 0xA5, 0x2A, 0x2A, 255},
        {"maroon", 0x80, 0, 0, 255},
        {"green", 0, 0x80, 0, 255},
        {"olive", 0x80, 0x80, 0, 255},
        {"navy", 0, 0, 0x80, 255},
        {"teal", 0, 0x80, 0x80, 255},
        {"aqua", 0, 255, 255, 255},
        {"magenta", 255, 0, 255, 255},
    };
    for (const auto& c : cases) {
        engine::Color out = engine::Color::white;
        EXPECT_TRUE(engine::parseHtmlColor(c.text, out)) << c.text;
        expectChannels(out, c);
    }
}

TEST(ColorTest, RejectedTextsLeaveClear) {
    // Digit counts of 0, 2, 5, 7 and 9 fail, as do spaces around or inside the text.
    const std::string bad[] = {"",           "#",        "#12",     "#12345",     "#1234567",
                               "#123456789", "#GG0000",  "FF0000",  " red",       "red ",
                               "reds",       "0xFF0000", "#12 456", "transparent"};
    for (const auto& text : bad) {
        engine::Color out = engine::Color::white;
        EXPECT_FALSE(engine::parseHtmlColor(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, engine::Color::clear) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace lframe::test
