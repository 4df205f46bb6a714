// Font families and sets: the face a style gets, the fallback a character gets, and the default
// lookup with the files a game names and the failures it reports.
#include "engine/text/FontSet.h"

#include <gtest/gtest.h>

#include "TextTestFonts.h"
#include "engine/log/LogCapture.h"
#include "support/ScopedEnv.h"

namespace lframe::test {
namespace {

TEST(FontFamilyTest, MissingStylesAreSynthesisedFromTheNearestFace) {
    auto regular = requireFont(kDejaVuSans);
    auto bold = requireFont(kDejaVuSansBold);
    const engine::FontFamily withBold{regular, bold};
    const engine::FontFamily regularOnly{regular};
    struct Case {
        const engine::FontFamily* family;
        engine::FontStyle style;
        const engine::Font* font;
        bool syntheticBold;
        bool syntheticItalic;
    };
    const Case cases[] = {
        {&withBold, engine::FontStyle::Normal, regular.get(), false, false},
        {&withBold, engine::FontStyle::Bold, bold.get(), false, false},
        {&withBold, engine::FontStyle::Italic, regular.get(), false, true},
        {&withBold, engine::FontStyle::BoldAndItalic, bold.get(), false, true},
        {&regularOnly, engine::FontStyle::Bold, regular.get(), true, false},
        {&regularOnly, engine::FontStyle::BoldAndItalic, regular.get(), true, true},
    };
    for (const auto& c : cases) {
        const engine::FontFace face = c.family->face(c.style);
        EXPECT_EQ(face.font, c.font) << static_cast<int>(c.style);
        EXPECT_EQ(face.syntheticBold, c.syntheticBold) << static_cast<int>(c.style);
        EXPECT_EQ(face.syntheticItalic, c.syntheticItalic) << static_cast<int>(c.style);
    }
    EXPECT_EQ(engine::FontFamily{}.face(engine::FontStyle::Bold).font, nullptr);
}

TEST(FontSetTest, EachCharacterComesFromTheFirstFamilyThatHasIt) {
    const engine::FontSet set = latinAndCjkFonts();
    ASSERT_EQ(set.families().size(), 2u);
    const engine::Font* latin = set.families()[0].regular.get();
    const engine::Font* cjk = set.families()[1].regular.get();
    EXPECT_EQ(set.faceFor(U'A', false, false).font, latin);
    EXPECT_EQ(set.faceFor(U'你', false, false).font, cjk);
    // Micro Hei has no bold face: its bold is synthesised.
    const engine::FontFace boldCjk = set.faceFor(U'你', true, false);
    EXPECT_EQ(boldCjk.font, cjk);
    EXPECT_TRUE(boldCjk.syntheticBold);
    // No family has it: the primary face, which draws its .notdef box.
    EXPECT_EQ(set.faceFor(char32_t{0x10FFFD}, false, false).font, latin);
    EXPECT_EQ(set.share(cjk).get(), cjk);
    EXPECT_EQ(engine::FontSet{}.faceFor(U'A', false, false).font, nullptr);
}

TEST(FontSetTest, DefaultsDrawLatinAndChinese) {
    const ScopedEnv noFonts("LFRAME_FONTS", nullptr);
    const engine::FontSet& set = engine::FontSet::defaults();
    ASSERT_GE(set.families().size(), 2u);
    EXPECT_EQ(set.faceFor(U'A', false, false).font->familyName(), "DejaVu Sans");
    EXPECT_EQ(set.faceFor(U'A', true, false).font->styleName(), "Bold");
    EXPECT_TRUE(set.faceFor(U'你', false, false).font->hasGlyph(U'你'));
    EXPECT_TRUE(set.faceFor(U'。', false, false).font->hasGlyph(U'。'));
}

TEST(FontSetTest, NamedDefaultFilesComeFirstAndMissingOnesAreReported) {
    const std::string missing = "/nonexistent/Game.ttf";
    {
        const ScopedEnv fonts("LFRAME_FONTS", (missing + ":" + kMicroHei).c_str());
        engine::LogCapture capture;
        engine::FontSet::setDefaultFontFiles({});  // rebuilt from the environment
        const engine::FontSet& set = engine::FontSet::defaults();
        EXPECT_TRUE(capture.contains(engine::LogType::Error, "Font: cannot read " + missing));
        ASSERT_GE(set.families().size(), 2u);
        EXPECT_EQ(set.families()[0].regular->familyName(), "WenQuanYi Micro Hei");
        EXPECT_EQ(set.faceFor(U'A', false, false).font->familyName(), "WenQuanYi Micro Hei");
    }
    // A list given in code wins over the environment, and the same set object is rebuilt.
    const engine::FontSet* before = &engine::FontSet::defaults();
    engine::FontSet::setDefaultFontFiles({kDejaVuSansBold});
    EXPECT_EQ(&engine::FontSet::defaults(), before);
    EXPECT_EQ(engine::FontSet::defaults().families()[0].regular->styleName(), "Bold");
}

TEST(FontSetTest, AFontThatCannotLoadFallsBackToTheDefaults) {
    const ScopedEnv noFonts("LFRAME_FONTS", nullptr);
    engine::LogCapture capture;
    const engine::FontSet set = engine::FontSet::fromFile("/nonexistent/Title.ttf");
    EXPECT_TRUE(
        capture.contains(engine::LogType::Error, "Font: cannot read /nonexistent/Title.ttf"));
    EXPECT_EQ(set.families().size(), engine::FontSet::defaults().families().size());
    EXPECT_TRUE(set.faceFor(U'你', false, false).font->hasGlyph(U'你'));

    const engine::FontSet title = engine::FontSet::fromFile(kDejaVuSansBold);
    EXPECT_EQ(title.families()[0].regular->styleName(), "Bold");
    EXPECT_EQ(title.families().size(), engine::FontSet::defaults().families().size() + 1);
}

}  // namespace
}  // namespace lframe::test
