// The glyph atlas: caching, pages that grow and then multiply without disturbing placed
// glyphs, no overlap, glyphs without ink, and the dirty-rect protocol a renderer follows.
#include "engine/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include "TextTestFonts.h"

namespace lframe::test {
namespace {

// Fills an atlas with glyphs of a real font and checks the returned entries against the atlas
// pages. An entry names a page and a rect in that page's pixels, so rects compare only within one
// page. The reference is a bitmap rasterized straight from the font with the same size and style,
// so a glyph that later ones moved or wrote over shows up as a pixel difference.
struct Placed {
    std::uint32_t glyph;
    engine::AtlasGlyph entry;
};

// True when the rects are less than padding pixels apart on both axes. With padding 1, a rect 10
// wide at x 0 is clear of one at x 11, since 11 < 0 + 10 + 1 fails; one at x 10 is too close.
bool overlap(const engine::AtlasRect& a, const engine::AtlasRect& b, int padding) {
    return a.x < b.x + b.width + padding && b.x < a.x + a.width + padding &&
           a.y < b.y + b.height + padding && b.y < a.y + a.height + padding;
}

// The page holds exactly the glyph's bitmap in its rect.
void expectBitmapOnPage(const engine::GlyphAtlas& atlas, const engine::AtlasGlyph& entry,
                        const engine::GlyphBitmap& bitmap) {
    // The sizes must agree before the loop, which walks the bitmap's size inside the entry's rect.
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(entry.rect.width, bitmap.width);
    ASSERT_EQ(entry.rect.height, bitmap.height);
    EXPECT_EQ(entry.left, bitmap.left);
    EXPECT_EQ(entry.top, bitmap.top);
    const engine::AtlasPage& page = atlas.pages()[static_cast<std::size_t>(entry.page)];
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // The page is stored row by row with its own width as the stride. On a page 64 wide,
            // pixel (2, 1) of a rect at (10, 3) is at (3 + 1) * 64 + 10 + 2 = 268.
            const auto onPage = page.coverage[static_cast<std::size_t>(
                (entry.rect.y + y) * page.width + entry.rect.x + x)];
            ASSERT_EQ(onPage, bitmap.coverage[static_cast<std::size_t>(y * bitmap.width + x)]);
        }
    }
}

TEST(GlyphAtlasTest, PagesGrowThenMultiplyAndKeepEveryGlyphIntact) {
    auto font = requireFont(kDejaVuSans);
    ASSERT_TRUE(font);
    engine::GlyphAtlas atlas({.initialPageSize = 32, .maxPageSize = 64, .padding = 1});
    std::vector<Placed> placed;
    std::vector<int> widths;
    for (char32_t c = U'!'; c <= U'~'; ++c) {
        const std::uint32_t glyph = font->glyphIndex(c);
        // Keeps a copy of the entry as it was when placed, to be checked against the final pages
        // once growth is over.
        placed.push_back({glyph, atlas.glyph(*font, glyph, 20)});
        widths.push_back(atlas.pages()[0].width);
    }
    EXPECT_EQ(widths.front(), 32);
    EXPECT_EQ(atlas.pages()[0].width, 64);
    EXPECT_EQ(atlas.pages()[0].height, 64);
    ASSERT_GE(atlas.pages().size(), 3u);
    EXPECT_EQ(atlas.glyphCount(), placed.size());

    for (std::size_t i = 0; i < placed.size(); ++i) {
        const engine::AtlasGlyph& a = placed[i].entry;
        ASSERT_TRUE(a.hasInk());
        const engine::AtlasPage& page = atlas.pages()[static_cast<std::size_t>(a.page)];
        EXPECT_GE(a.rect.x, 0);
        EXPECT_GE(a.rect.y, 0);
        EXPECT_LE(a.rect.x + a.rect.width, page.width);
        EXPECT_LE(a.rect.y + a.rect.height, page.height);
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const engine::AtlasGlyph& b = placed[j].entry;
            if (a.page == b.page) {
                EXPECT_FALSE(overlap(a.rect, b.rect, 1)) << i << " and " << j;
            }
        }
        expectBitmapOnPage(atlas, a, font->rasterize(placed[i].glyph, 20));
    }
}

TEST(GlyphAtlasTest, CachesByFontGlyphSizeAndSynthesis) {
    auto font = requireFont(kDejaVuSans);
    ASSERT_TRUE(font);
    engine::GlyphAtlas atlas;
    const std::uint32_t a = font->glyphIndex(U'a');
    const engine::AtlasGlyph& first = atlas.glyph(*font, a, 20);
    const std::uint64_t revision = atlas.pages()[0].revision;
    // A hit returns the stored entry itself, hence the comparison of addresses, and leaves the
    // page's revision as it was.
    EXPECT_EQ(&atlas.glyph(*font, a, 20), &first);
    EXPECT_EQ(atlas.pages()[0].revision, revision);
    EXPECT_EQ(atlas.glyphCount(), 1u);

    const engine::AtlasGlyph& bold = atlas.glyph(*font, a, 20, true, false);
    const engine::AtlasGlyph& larger = atlas.glyph(*font, a, 21);
    EXPECT_EQ(atlas.glyphCount(), 3u);
    // first is read after two more insertions, so references to entries have to survive them.
    EXPECT_GT(bold.rect.width, first.rect.width);
    EXPECT_GE(larger.rect.height, first.rect.height);
    expectBitmapOnPage(atlas, bold, font->rasterize(a, 20, true, false));

    const engine::AtlasGlyph& space = atlas.glyph(*font, font->glyphIndex(U' '), 20);
    EXPECT_FALSE(space.hasInk());
}

TEST(GlyphAtlasTest, AGlyphLargerThanAPageGetsAPageOfItsOwn) {
    auto font = requireFont(kMicroHei);
    ASSERT_TRUE(font);
    engine::GlyphAtlas atlas({.initialPageSize = 16, .maxPageSize = 64});
    const std::uint32_t glyph = font->glyphIndex(U'国');
    // At 200 pixels the glyph exceeds the limit of 64, so its page has to be larger than
    // maxPageSize.
    const engine::AtlasGlyph& big = atlas.glyph(*font, glyph, 200);
    ASSERT_TRUE(big.hasInk());
    const engine::AtlasPage& page = atlas.pages()[static_cast<std::size_t>(big.page)];
    EXPECT_GE(page.width, big.rect.width);
    EXPECT_GE(page.height, big.rect.height);
    expectBitmapOnPage(atlas, big, font->rasterize(glyph, 200));
}

TEST(GlyphAtlasTest, DirtyRectsTellARendererWhatToUpload) {
    auto font = requireFont(kDejaVuSans);
    ASSERT_TRUE(font);
    engine::GlyphAtlas atlas;
    atlas.glyph(*font, font->glyphIndex(U'x'), 20);
    // Empties the dirty rect, so that what it covers below comes from y and z alone.
    atlas.markClean();
    EXPECT_TRUE(atlas.pages()[0].dirty.empty());

    const std::uint64_t revision = atlas.pages()[0].revision;
    const engine::AtlasGlyph& y = atlas.glyph(*font, font->glyphIndex(U'y'), 20);
    const engine::AtlasGlyph& z = atlas.glyph(*font, font->glyphIndex(U'z'), 20);
    const engine::AtlasPage& page = atlas.pages()[0];
    EXPECT_GT(page.revision, revision);
    // A page has a single dirty rect, which must enclose both new glyphs.
    for (const auto* glyph : {&y, &z}) {
        EXPECT_LE(page.dirty.x, glyph->rect.x);
        EXPECT_LE(page.dirty.y, glyph->rect.y);
        EXPECT_GE(page.dirty.x + page.dirty.width, glyph->rect.x + glyph->rect.width);
        EXPECT_GE(page.dirty.y + page.dirty.height, glyph->rect.y + glyph->rect.height);
    }

    const std::uint64_t generation = atlas.generation();
    atlas.clear();
    EXPECT_GT(atlas.generation(), generation);
    EXPECT_TRUE(atlas.pages().empty());
    EXPECT_EQ(atlas.glyphCount(), 0u);
}

}  // namespace
}  // namespace lframe::test
