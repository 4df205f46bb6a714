// Laying out text: line breaking to a width (Latin words, CJK characters, forced breaks),
// alignment in the rect, line spacing, markup sizes and styles, fallback fonts, malformed text
// and measuring.
#include "engine/text/TextLayout.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TextTestFonts.h"
#include "engine/log/LogCapture.h"

namespace lframe::test {
namespace {

// Lays out short texts with real fonts and checks the resulting lines, glyphs and sizes. Tests
// take their settings from settings(), change the fields they are about, and pass them to
// layoutText or the measuring functions. Expected widths and heights come from widthOf and the
// font's own metrics instead of fixed pixel numbers, so they follow the font files. The settings
// only point at a font set, so that set has to live until the layout call returns.
class TextLayoutTest : public ::testing::Test {
protected:
    // Points at the fixture's fonts; a test that needs other fonts replaces the pointer
    // afterwards.
    engine::TextSettings settings(int size = 20) const {
        engine::TextSettings s;
        s.fonts = &fonts_;
        s.fontSize = size;
        return s;
    }
    // The unwrapped width of a text at the test's size.
    float widthOf(const std::string& text, int size = 20) const {
        return engine::measureTextUnwrapped(text, settings(size)).width;
    }

    // The order matters: tests read families()[0] as the Latin font that supplies line metrics and
    // the replacement glyph, with the CJK font behind it as the fallback.
    engine::FontSet fonts_ = latinAndCjkFonts();
};

TEST_F(TextLayoutTest, BreaksLinesToTheWidth) {
    // Limits are built from measured text: a limit of exactly this width holds two words, and one
    // pixel less holds just one.
    const float word = widthOf("word word");
    const float em = widthOf("你");
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // The expected lines leave out the spaces at a break. In the comma case two characters fit,
    // but the comma may not start a line, so 你好 is not kept together: 好 moves down with its comma.
    // In the bracket case 你「好 would fill the three places and leave 」 to start a line, so the
    // whole 「好」 moves down. A \r\n is one break, and a final newline adds an empty line.
    const Case cases[] = {
        {"fits exactly", "word word word word", word, {"word word", "word word"}},
        {"one short", "word word word word", word - 1.0f, {"word", "word", "word", "word"}},
        {"three fit", "word word word word", widthOf("word word word"), {"word word word", "word"}},
        {"no limit", "word word word word", 0.0f, {"word word word word"}},
        {"spaces hang", "word      ", widthOf("word"), {"word"}},
        {"spaces after a break", "word     word", widthOf("word  "), {"word", "word"}},
        {"long word splits", "abcdefghij", widthOf("abcde"), {"abcde", "fghij"}},
        {"long word after a short one",
         "ab abcdefghij",
         widthOf("abcde"),
         {"ab", "abcde", "fghij"}},
        {"narrower than a letter", "abc", 1.0f, {"a", "b", "c"}},
        {"hyphen", "well-known", widthOf("well-known") - 1.0f, {"well-", "known"}},
        {"CJK anywhere", "你好世界和平", 3 * em, {"你好世", "界和平"}},
        {"comma stays with its character", "你好，世界", 2 * em, {"你", "好，", "世界"}},
        {"brackets stay with what they enclose", "你「好」世", 3 * em, {"你", "「好」", "世"}},
        {"Latin then CJK", "Hello世界", widthOf("Hello") + 0.5f * em, {"Hello", "世界"}},
        {"newlines", "a\nb\r\nc\rd", 0.0f, {"a", "b", "c", "d"}},
        {"empty lines count", "a\n\nb\n", 0.0f, {"a", "", "b", ""}},
        {"newline resets the width", "word word\nword", word, {"word word", "word"}},
        {"no-break space holds", "aa bb\u00A0cc", widthOf("aa bb") + 2.0f, {"aa", "bb\u00A0cc"}},
    };
    for (const auto& c : cases) {
        engine::TextSettings s = settings();
        // A width of 0 means no limit, as the "no limit" and newline cases rely on.
        s.width = c.width;
        const engine::TextLayout layout = engine::layoutText(c.text, s);
        EXPECT_EQ(lineTexts(layout, c.text), c.lines) << c.name;
        for (const auto& line : layout.lines) {
            // A line with a single glyph is exempt: at width 1 each letter of "abc" still gets a
            // line although it is wider than the limit. Spaces hanging past the edge are not part
            // of line.width, or "spaces hang" would fail here.
            if (c.width > 0.0f && line.glyphCount > 1) {
                EXPECT_LE(line.width, c.width + 0.01f) << c.name;
            }
        }
    }
}

TEST_F(TextLayoutTest, WrappingOffKeepsParagraphsOnOneLine) {
    engine::TextSettings s = settings();
    // Narrower than a single word, so with wrapping on the first paragraph would be split; here
    // only the newline breaks, and the line may run past the width.
    s.width = 10.0f;
    s.wrap = false;
    const engine::TextLayout layout = engine::layoutText("word word word\nsecond line", s);
    EXPECT_EQ(lineTexts(layout, "word word word\nsecond line"),
              (std::vector<std::string>{"word word word", "second line"}));
    EXPECT_NEAR(layout.lines[0].width, widthOf("word word word"), 0.01f);
}

TEST_F(TextLayoutTest, NineAlignmentsPlaceTheBlockInTheRect) {
    // The lines differ in width, so centred and right-aligned lines start at different x
    // positions.
    const std::string text = "Hi\nwide line";
    struct Case {
        engine::TextAlignment alignment;
        float across;  // share of the free width left of each line
        float down;    // share of the free height above the block
    };
    const Case cases[] = {
        {engine::TextAlignment::UpperLeft, 0, 0},
        {engine::TextAlignment::UpperCenter, .5f, 0},
        {engine::TextAlignment::UpperRight, 1, 0},
        {engine::TextAlignment::MiddleLeft, 0, .5f},
        {engine::TextAlignment::MiddleCenter, .5f, .5f},
        {engine::TextAlignment::MiddleRight, 1, .5f},
        {engine::TextAlignment::LowerLeft, 0, 1},
        {engine::TextAlignment::LowerCenter, .5f, 1},
        {engine::TextAlignment::LowerRight, 1, 1},
    };
    const engine::FontMetrics metrics = fonts_.families()[0].regular->metrics(20);
    // Two lines span one baseline distance, plus the ascent above the first baseline and the
    // descent below the last.
    const float blockHeight = metrics.lineHeight() + metrics.ascent + metrics.descent;
    for (const auto& c : cases) {
        engine::TextSettings s = settings();
        s.width = 300.0f;
        s.height = 120.0f;
        s.alignment = c.alignment;
        const engine::TextLayout layout = engine::layoutText(text, s);
        ASSERT_EQ(layout.lines.size(), 2u);
        const std::string name = std::to_string(static_cast<int>(c.alignment));
        EXPECT_NEAR(layout.height, blockHeight, 0.01f) << name;
        // The free height is shared out and rounded to a whole pixel. A block 48 high in 120
        // leaves 72, which puts the top at 0, 36 or 72.
        EXPECT_EQ(layout.top, std::round((120.0f - layout.height) * c.down)) << name;
        EXPECT_NEAR(layout.lines[0].baseline, layout.top + metrics.ascent, 0.5f) << name;
        for (const auto& line : layout.lines)
            EXPECT_EQ(line.x, std::round((300.0f - line.width) * c.across)) << name;
        // The first glyph of each line starts at the line's left edge.
        EXPECT_NEAR(layout.glyphs[layout.lines[1].firstGlyph].x, layout.lines[1].x, 0.01f) << name;
        // The block's left edge is that of the line starting furthest left, which is the wider one
        // when lines are centred or right-aligned.
        EXPECT_EQ(layout.left, std::min(layout.lines[0].x, layout.lines[1].x)) << name;
    }
}

TEST_F(TextLayoutTest, LineSpacingScalesTheDistanceBetweenBaselines) {
    const float lineHeight = fonts_.families()[0].regular->metrics(20).lineHeight();
    for (float spacing : {1.0f, 2.0f, 0.5f, -3.0f}) {
        engine::TextSettings s = settings();
        s.lineSpacing = spacing;
        const engine::TextLayout layout = engine::layoutText("a\nb\nc", s);
        ASSERT_EQ(layout.lines.size(), 3u);
        // Negative spacing counts as 0, so for -3 the three lines share one baseline instead of
        // running upwards.
        const float expected = std::max(spacing, 0.0f) * lineHeight;
        // The tolerance of 1 allows for two baselines that are each rounded by up to half a pixel.
        EXPECT_NEAR(layout.lines[1].baseline - layout.lines[0].baseline, expected, 1.0f) << spacing;
        EXPECT_NEAR(layout.lines[2].baseline - layout.lines[0].baseline, 2 * expected, 1.0f)
            << spacing;
    }
}

TEST_F(TextLayoutTest, MarkupSetsSizeStyleAndColourOfItsGlyphs) {
    engine::TextSettings s = settings(14);
    s.color = engine::Color::white;
    const std::string text = "a<size=40>B</size><b>c</b><color=#FF0000>d</color>";
    const engine::TextLayout layout = engine::layoutText(text, s);
    // One glyph per visible character; the tags produce none.
    ASSERT_EQ(layout.glyphs.size(), 4u);
    EXPECT_EQ(layout.glyphs[0].pixelSize, 14);
    EXPECT_EQ(layout.glyphs[1].pixelSize, 40);
    // The Latin family has a real bold face, so <b> switches the font here instead of thickening
    // the regular one.
    EXPECT_EQ(layout.fontOf(layout.glyphs[2]).styleName(), "Bold");
    EXPECT_EQ(layout.glyphs[3].color, engine::Color::red);
    EXPECT_EQ(layout.glyphs[0].color, engine::Color::white);
    // The big letter makes the line tall.
    EXPECT_NEAR(layout.lines[0].ascent, fonts_.families()[0].regular->metrics(40).ascent, 0.01f);
    // Offsets count bytes of the source with its tags: d is glyph 3 but sits at byte 41.
    EXPECT_EQ(layout.glyphs[3].sourceOffset, text.find('d'));

    s.richText = false;
    const engine::TextLayout literal = engine::layoutText("<b>c</b>", s);
    // With markup off the eight characters of the source are eight glyphs, and no bold face is
    // brought in.
    EXPECT_EQ(literal.glyphs.size(), 8u);
    EXPECT_EQ(literal.fonts.size(), 1u);
}

TEST_F(TextLayoutTest, SyntheticBoldWidensTheAdvance) {
    // The family has a regular face only, so bold has to be synthesized.
    engine::FontSet cjkOnly({engine::FontFamily{requireFont(kMicroHei)}});
    engine::TextSettings s = settings(24);
    s.fonts = &cjkOnly;
    const float regular = engine::measureText("你好", s).width;
    s.fontStyle = engine::FontStyle::Bold;
    const engine::TextLayout bold = engine::layoutText("你好", s);
    ASSERT_EQ(bold.glyphs.size(), 2u);
    EXPECT_TRUE(bold.glyphs[0].syntheticBold);
    // Each of the two glyphs advances further by the synthetic width, so the line grows by twice
    // that amount.
    EXPECT_NEAR(bold.width - regular, 2 * engine::Font::syntheticBoldWidth(24), 0.01f);
}

TEST_F(TextLayoutTest, ChineseInALatinFontComesFromTheFallback) {
    const std::string text = "Score: 你好，世界！";
    const engine::TextLayout layout = engine::layoutText(text, settings());
    int cjkGlyphs = 0;
    for (const auto& glyph : layout.glyphs) {
        EXPECT_NE(glyph.glyphIndex, 0u) << "a .notdef box at byte " << glyph.sourceOffset;
        if (layout.fontOf(glyph).familyName() == "WenQuanYi Micro Hei") ++cjkGlyphs;
    }
    // Four ideographs plus the full-width comma and exclamation mark, which also come from the
    // fallback.
    EXPECT_EQ(cjkGlyphs, 6);
    EXPECT_EQ(layout.fontOf(layout.glyphs[0]).familyName(), "DejaVu Sans");

    // Without the fallback the same characters are .notdef: what the check above catches.
    const engine::FontSet latin = latinFonts();
    engine::TextSettings s = settings();
    s.fonts = &latin;
    const engine::TextLayout boxes = engine::layoutText("你好", s);
    // A character that no font has still gets a glyph, so the text keeps its length.
    ASSERT_EQ(boxes.glyphs.size(), 2u);
    EXPECT_EQ(boxes.glyphs[0].glyphIndex, 0u);
}

TEST_F(TextLayoutTest, MalformedTextShowsReplacementCharacters) {
    const std::string text = "ok\xFF\xC3(\xED\xA0\x80";
    const engine::TextLayout layout = engine::layoutText(text, settings());
    // o k FF C3 ( ED A0 80: the truncated C3 is one unit, the surrogate's bytes three.
    ASSERT_EQ(layout.glyphs.size(), 8u);
    const std::uint32_t replacement = fonts_.families()[0].regular->glyphIndex(U'\uFFFD');
    // Index 0 is .notdef; if the font had no U+FFFD, the comparisons below would accept missing
    // glyphs as replacements.
    ASSERT_NE(replacement, 0u);
    for (std::size_t i : {2u, 3u, 5u, 6u, 7u})
        EXPECT_EQ(layout.glyphs[i].glyphIndex, replacement) << i;
    // Each of the eight units is one byte long here, so a glyph's index equals its source offset.
    for (std::uint32_t i = 0; i < 8; ++i) EXPECT_EQ(layout.glyphs[i].sourceOffset, i);
    // Control characters draw nothing and take no room; a tab is four spaces.
    EXPECT_TRUE(engine::layoutText(std::string("a\0\x01", 3), settings()).glyphs.size() == 1);
    EXPECT_NEAR(widthOf("a\tb"), widthOf("a    b"), 0.01f);
}

TEST_F(TextLayoutTest, MeasuresPreferredSizesForLayout) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    engine::TextSettings s = settings();
    const engine::FontMetrics metrics = fonts_.families()[0].regular->metrics(20);
    const engine::TextSize wide = engine::measureTextUnwrapped(text, s);
    // A single line is ascent plus descent high; lineHeight() counts only between baselines.
    EXPECT_NEAR(wide.height, metrics.ascent + metrics.descent, 0.01f);
    // More than twice the limit of 150 set below, which is why at least three lines are expected
    // there.
    EXPECT_GT(wide.width, 300.0f);

    s.width = 150.0f;
    const engine::TextSize narrow = engine::measureText(text, s);
    const engine::TextLayout layout = engine::layoutText(text, s);
    EXPECT_GE(layout.lines.size(), 3u);
    EXPECT_LE(narrow.width, 150.0f);
    // Measuring must agree with the layout of the same settings: three lines, for example, give
    // two line heights plus ascent and descent.
    EXPECT_NEAR(narrow.height,
                (layout.lines.size() - 1) * metrics.lineHeight() + metrics.ascent + metrics.descent,
                0.01f);
    // The unwrapped width is the width the text needs to stay on one line.
    s.width = wide.width;
    EXPECT_EQ(engine::layoutText(text, s).lines.size(), 1u);

    // Empty text has no height at all, not that of one blank line, and markup around nothing
    // counts as empty too.
    const engine::TextSize empty = engine::measureText("", s);
    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_EQ(empty.height, 0.0f);
    EXPECT_TRUE(engine::layoutText("<b></b>", s).empty());
}

TEST_F(TextLayoutTest, AnEmptyFontSetGivesAnEmptyLayout) {
    const engine::FontSet none;
    engine::TextSettings s = settings();
    // The pointer is valid but the set has no family, so there is not even a .notdef box to show.
    s.fonts = &none;
    EXPECT_TRUE(engine::layoutText("Hello", s).empty());
    EXPECT_EQ(engine::measureText("Hello", s).width, 0.0f);
}

TEST_F(TextLayoutTest, TheLayoutKeepsItsFontsAlive) {
    // Declared outside the block so that it outlives the font set it was made with; its fonts are
    // used after the set is gone, so the layout has to hold them itself.
    engine::TextLayout layout;
    {
        engine::FontSet temporary({engine::FontFamily{requireFont(kMicroHei)}});
        engine::TextSettings s = settings();
        s.fonts = &temporary;
        layout = engine::layoutText("你好", s);
    }
    ASSERT_EQ(layout.fonts.size(), 1u);
    EXPECT_TRUE(layout.fontOf(layout.glyphs[0]).hasGlyph(U'你'));
}

}  // namespace
}  // namespace lframe::test
