// Loading fonts and what a load failure says; metrics, glyph lookup and rasterising, with the
// synthetic styles.
#include "engine/text/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "TextTestFonts.h"
#include "engine/log/LogCapture.h"
#include "support/TempDir.h"

namespace lframe::test {
namespace {

// The columns with ink in each row, as the leftmost inked column per row (-1 for an empty row).
std::vector<int> leftEdges(const engine::GlyphBitmap& bitmap) {
    std::vector<int> edges;
    for (int y = 0; y < bitmap.height; ++y) {
        int edge = -1;
        for (int x = 0; x < bitmap.width && edge < 0; ++x) {
            if (bitmap.coverage[static_cast<std::size_t>(y * bitmap.width + x)] > 128) edge = x;
        }
        edges.push_back(edge);
    }
    return edges;
}

TEST(FontTest, LoadFailuresLogWhyAndGiveNull) {
    TempDir dir;
    writeText(dir / "junk.ttf", "this is not a font at all, just some text");
    writeText(dir / "empty.ttf", "");
    struct Case {
        std::string path;
        int face;
        std::string message;
    };
    const Case cases[] = {
        {(dir / "missing.ttf").string(), 0, "Font: cannot read " + (dir / "missing.ttf").string()},
        {dir.path().string(), 0, "Font: cannot read " + dir.path().string()},
        {(dir / "junk.ttf").string(), 0,
         "Font: " + (dir / "junk.ttf").string() + " is not a font file"},
        {(dir / "empty.ttf").string(), 0,
         "Font: " + (dir / "empty.ttf").string() + " is not a font file"},
        {kMicroHei, 2, std::string("Font: ") + kMicroHei + " has no face 2"},
        {kDejaVuSans, -1, std::string("Font: ") + kDejaVuSans + " has no face -1"},
    };
    for (const auto& c : cases) {
        engine::LogCapture capture;
        EXPECT_EQ(engine::Font::load(c.path, c.face), nullptr) << c.path;
        EXPECT_EQ(capture.texts(engine::LogType::Error), std::vector<std::string>{c.message});
    }
}

TEST(FontTest, LoadsFilesCollectionFacesAndMemory) {
    auto sans = requireFont(kDejaVuSans);
    auto mono = requireFont(kMicroHei, 1);
    ASSERT_TRUE(sans && mono);
    EXPECT_EQ(sans->familyName(), "DejaVu Sans");
    EXPECT_FALSE(sans->isBold());
    EXPECT_EQ(mono->familyName(), "WenQuanYi Micro Hei Mono");
    EXPECT_EQ(mono->faceCount(), 2);
    EXPECT_NE(sans->id(), mono->id());

    std::ifstream in(kDejaVuSansBold, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto bold = engine::Font::loadFromMemory(std::move(bytes), "bundle:Bold.ttf");
    ASSERT_TRUE(bold);
    EXPECT_TRUE(bold->isBold());
    EXPECT_EQ(bold->name(), "bundle:Bold.ttf");

    engine::LogCapture capture;
    EXPECT_EQ(engine::Font::loadFromMemory({1, 2, 3}, "bundle:x.ttf"), nullptr);
    EXPECT_TRUE(capture.contains(engine::LogType::Error, "Font: bundle:x.ttf is not a font file"));
}

TEST(FontTest, GlyphLookupAndMetricsScaleWithSize) {
    auto sans = requireFont(kDejaVuSans);
    auto cjk = requireFont(kMicroHei);
    ASSERT_TRUE(sans && cjk);
    EXPECT_NE(sans->glyphIndex(U'A'), 0u);
    EXPECT_EQ(sans->glyphIndex(U'你'), 0u);
    EXPECT_TRUE(cjk->hasGlyph(U'你'));

    const engine::FontMetrics small = sans->metrics(10);
    const engine::FontMetrics large = sans->metrics(40);
    EXPECT_GT(small.ascent, 0.0f);
    EXPECT_GT(small.descent, 0.0f);
    EXPECT_NEAR(large.ascent, 4.0f * small.ascent, 1e-3f);
    EXPECT_NEAR(large.lineHeight(), 4.0f * small.lineHeight(), 1e-3f);
    // An ideograph is one em wide in Micro Hei.
    EXPECT_NEAR(cjk->advance(cjk->glyphIndex(U'你'), 24), 24.0f, 1e-3f);
}

TEST(FontTest, RasterisesCoverageAndSynthesisesBoldAndItalic) {
    auto sans = requireFont(kDejaVuSans);
    ASSERT_TRUE(sans);
    const std::uint32_t l = sans->glyphIndex(U'l');
    const engine::GlyphBitmap regular = sans->rasterize(l, 40);
    ASSERT_GT(regular.width, 0);
    // 'l' stands on the baseline and reaches ascender height.
    EXPECT_NEAR(regular.top, regular.height, 1);
    EXPECT_GT(regular.top, 25);
    EXPECT_EQ(*std::max_element(regular.coverage.begin(), regular.coverage.end()), 255);

    const engine::GlyphBitmap bold = sans->rasterize(l, 40, true, false);
    EXPECT_NEAR(bold.width - regular.width, engine::Font::syntheticBoldWidth(40), 1.5f);

    // Slanted: the stem's left edge moves right from the bottom row to the top row.
    const engine::GlyphBitmap italic = sans->rasterize(l, 40, false, true);
    const auto edges = leftEdges(italic);
    ASSERT_GE(edges.front(), 0);
    ASSERT_GE(edges.back(), 0);
    EXPECT_GE(edges.front() - edges.back(), 4);
    const auto upright = leftEdges(regular);
    EXPECT_EQ(upright.front(), upright.back());

    const engine::GlyphBitmap space = sans->rasterize(sans->glyphIndex(U' '), 40);
    EXPECT_EQ(space.width * space.height, 0);
}

}  // namespace
}  // namespace lframe::test
