// Drawing laid-out text into an RGBA image: ink lands where the layout says, in the glyphs'
// colours, for Latin and for CJK glyphs from the fallback, and clipped at the image's edges.
#include "engine/text/DrawText.h"

#include <gtest/gtest.h>

#include "TextTestFonts.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/GlyphQuads.h"
#include "engine/text/RgbaImage.h"

namespace lframe::test {
namespace {

struct Box {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;  // inclusive
    int bottom = -1;
    [[nodiscard]] bool empty() const { return right < left; }
};

// The bounding box of the pixels with any alpha in [x0, x1).
Box inkBox(const engine::RgbaImage& image, int x0 = 0, int x1 = -1) {
    if (x1 < 0) x1 = image.width();
    Box box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = x0; x < x1; ++x) {
            if (image.pixel(x, y).a == 0) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

class DrawTextTest : public ::testing::Test {
protected:
    engine::TextSettings settings(int size) const {
        engine::TextSettings s;
        s.fonts = &fonts_;
        s.fontSize = size;
        s.width = 300.0f;
        s.height = 100.0f;
        s.alignment = engine::TextAlignment::MiddleCenter;
        return s;
    }

    engine::FontSet fonts_ = latinAndCjkFonts();
    engine::GlyphAtlas atlas_;
};

TEST_F(DrawTextTest, InkFillsTheLineWhereTheLayoutPutsIt) {
    const engine::TextLayout layout = engine::layoutText("Hello", settings(32));
    ASSERT_EQ(layout.lines.size(), 1u);
    const engine::TextLine& line = layout.lines[0];
    engine::RgbaImage image(300, 100);
    engine::drawText(image, layout, atlas_);

    const Box ink = inkBox(image);
    ASSERT_FALSE(ink.empty());
    // Horizontally the ink spans the advance box less the side bearings of 'H' and 'o'.
    EXPECT_GE(ink.left, line.x);
    EXPECT_LE(ink.left, line.x + 5);
    EXPECT_LE(ink.right, line.x + line.width);
    EXPECT_GE(ink.right, line.x + line.width - 5);
    // Centred in the rect, within the bearings' asymmetry.
    EXPECT_NEAR((ink.left + ink.right + 1) / 2.0f, 150.0f, 2.0f);
    // No descenders: the ink stands on the baseline (round letters dip a little below it) and
    // rises to the height of 'l', 0.76 em in DejaVu Sans.
    EXPECT_GE(ink.bottom, static_cast<int>(line.baseline) - 1);
    EXPECT_LE(ink.bottom, static_cast<int>(line.baseline));
    EXPECT_NEAR(line.baseline - ink.top, 0.76f * 32, 1.5f);
    EXPECT_GE(ink.top, line.baseline - line.ascent);

    // What a renderer draws from the quads covers exactly the same pixels.
    Box quads;
    for (const auto& q : engine::buildGlyphQuads(layout, atlas_)) {
        quads.left = std::min(quads.left, q.x);
        quads.top = std::min(quads.top, q.y);
        quads.right = std::max(quads.right, q.x + q.width - 1);
        quads.bottom = std::max(quads.bottom, q.y + q.height - 1);
    }
    EXPECT_NEAR(quads.left, ink.left, 1);
    EXPECT_NEAR(quads.right, ink.right, 1);
    EXPECT_NEAR(quads.top, ink.top, 1);
    EXPECT_NEAR(quads.bottom, ink.bottom, 1);
}

TEST_F(DrawTextTest, GlyphsKeepTheirColoursOverABackground) {
    engine::TextSettings s = settings(40);
    const engine::TextLayout layout =
        engine::layoutText("<color=#FF0000>I</color><color=#0000FFFF>I</color>", s);
    engine::RgbaImage image(300, 100, engine::Color::white);
    engine::drawText(image, layout, atlas_);

    auto countPure = [&](engine::Rgba8 colour) {
        int count = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 300; ++x) count += image.pixel(x, y) == colour;
        return count;
    };
    // The stems of 'I' are solid: fully covered pixels show the exact colour.
    EXPECT_GT(countPure({255, 0, 0, 255}), 40);
    EXPECT_GT(countPure({0, 0, 255, 255}), 40);
    // And the red one is on the left.
    const float split = layout.glyphs[1].x;
    bool redRight = false;
    for (int y = 0; y < 100; ++y)
        for (int x = static_cast<int>(split) + 1; x < 300; ++x)
            redRight |= image.pixel(x, y) == engine::Rgba8{255, 0, 0, 255};
    EXPECT_FALSE(redRight);

    // On a transparent image the colour is kept as it is and coverage becomes alpha.
    engine::RgbaImage clear(300, 100);
    engine::drawText(clear, layout, atlas_);
    const Box ink = inkBox(clear);
    ASSERT_FALSE(ink.empty());
    for (int y = ink.top; y <= ink.bottom; ++y) {
        for (int x = ink.left; x <= ink.right; ++x) {
            const engine::Rgba8 p = clear.pixel(x, y);
            if (p.a > 0) {
                EXPECT_TRUE(p.r == 255 || p.b == 255) << x << "," << y;
            }
        }
    }
}

TEST_F(DrawTextTest, ChineseDrawsFromTheFallbackInEachCharactersCell) {
    const engine::TextLayout layout = engine::layoutText("你好", settings(40));
    ASSERT_EQ(layout.glyphs.size(), 2u);
    engine::RgbaImage image(300, 100);
    engine::drawText(image, layout, atlas_);
    for (const auto& glyph : layout.glyphs) {
        ASSERT_NE(glyph.glyphIndex, 0u);
        const int cell = static_cast<int>(glyph.x);
        const Box ink = inkBox(image, cell, cell + 40);
        ASSERT_FALSE(ink.empty());
        // A full-width character fills most of its em square.
        EXPECT_GT(ink.right - ink.left, 28);
        EXPECT_GT(ink.bottom - ink.top, 28);
        EXPECT_GE(ink.top, layout.lines[0].baseline - layout.lines[0].ascent);
    }
}

TEST_F(DrawTextTest, TextPastTheImageIsClipped) {
    engine::TextSettings s = settings(40);
    s.alignment = engine::TextAlignment::UpperLeft;
    const engine::TextLayout layout = engine::layoutText("WWWW\nWWWW", s);
    // The first line's W's reach from about y = 8 to 36 and x = 0 to 160: past every edge.
    engine::RgbaImage small(50, 20);
    engine::drawText(small, layout, atlas_, -20.0f, -15.0f);
    const Box ink = inkBox(small);
    ASSERT_FALSE(ink.empty());
    EXPECT_EQ(ink.left, 0);
    EXPECT_EQ(ink.right, 49);
    EXPECT_EQ(ink.top, 0);
    EXPECT_EQ(ink.bottom, 19);
}

}  // namespace
}  // namespace lframe::test
