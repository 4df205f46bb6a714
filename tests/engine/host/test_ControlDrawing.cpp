// What controls and text effects look like on the picture: a graphic's tint multiplies its
// colours, an image's override sprite shows in place of its sprite, and a shadow draws its
// offset copy under the graphic, glyph by glyph for a text.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/Sprite.h"
#include "engine/host/PngFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace lframe::test {
namespace {

using engine::Color;
using engine::Rgba8;
using lframe::test::near;

// count() reads the last captured frame through at(), so a test calls frame() first and again
// after each change.
class ControlDrawingTest : public lframe::test::RenderFixture {
protected:
    /// Pixels inside [x0, x1) × [y0, y1) that `is` takes.
    template <class Test>
    int count(int x0, int y0, int x1, int y1, Test is) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += is(at(x, y)) ? 1 : 0;
        return n;
    }
};

TEST_F(ControlDrawingTest, AGraphicsTintMultipliesItsColours) {
    auto& root = overlay().sceneObject();
    // A fade time of 0 puts the tint in place at once, so the single frame below already shows it.
    image(root, 10, 10, 40, 40, Color::white).crossFadeColor({1, 0, 0, 1}, 0);
    // Channel by channel, (0, 1, 1) times (0.5, 0.5, 1) gives (0, 0.5, 1), which is the (0, 128,
    // 255) expected below.
    image(root, 60, 10, 40, 40, {0, 1, 1, 1}).crossFadeColor({0.5f, 0.5f, 1, 1}, 0);
    image(root, 110, 10, 40, 40, Color::white).crossFadeColor({1, 1, 1, 0.5f}, 0);
    frame();
    EXPECT_TRUE(near(at(30, 30), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(80, 30), {0, 128, 255, 255}));
    EXPECT_TRUE(near(at(130, 30), {128, 128, 128, 255})) << "half alpha over black";
}

TEST_F(ControlDrawingTest, AnImagesOverrideSpriteShowsInPlaceOfItsSprite) {
    const auto folder = root_.path() / "art";
    std::filesystem::create_directories(folder);
    // One texel of plain colour is enough, since the test only asks which of the two sprites is
    // drawn.
    for (const auto& [name, colour] :
         {std::pair{"Red", lframe::test::kRed}, std::pair{"Green", lframe::test::kGreen}}) {
        engine::RgbaImage art(1, 1);
        art.setPixel(0, 0, colour);
        std::string error;
        ASSERT_TRUE(engine::writePng(art, folder / (std::string(name) + ".png"), error)) << error;
    }
    engine::AssetFolder assets(folder);
    auto red = assets.loadAsset<engine::Sprite>("Red", {".png"});
    auto green = assets.loadAsset<engine::Sprite>("Green", {".png"});
    ASSERT_TRUE(red && green);
    auto& swapped = image(overlay().sceneObject(), 10, 10, 40, 40, Color::white);
    swapped.setSprite(red);
    swapped.setOverrideSprite(green);
    frame();
    EXPECT_TRUE(near(at(30, 30), lframe::test::kGreen));
    // An empty override brings back the sprite set before, which the override never replaced.
    swapped.setOverrideSprite({});
    frame();
    EXPECT_TRUE(near(at(30, 30), lframe::test::kRed));
}

TEST_F(ControlDrawingTest, AShadowDrawsUnderItsGraphicAndATextsShadowFollowsItsGlyphs) {
    auto& root = overlay().sceneObject();
    auto& box = image(root, 10, 20, 40, 30, Color::white);
    auto& boxShadow = *box.sceneObject().addComponent<engine::Shadow>();
    boxShadow.setEffectColor(Color::blue);
    // The box covers columns 10 to 49 and rows 20 to 49, so its shadow covers columns 15 to 54 and
    // rows 15 to 44. Pixel (30, 35) lies in both, (52, 17) in the shadow alone and (12, 17) in
    // neither.
    boxShadow.setEffectDistance({5, -5});
    auto& label = *rect(root, 70, 40, 120, 40, "Label").addComponent<engine::Text>();
    label.setText("Shade");
    label.setFontSize(28);
    label.setColor(Color::white);
    frame();
    EXPECT_TRUE(near(at(30, 35), {255, 255, 255, 255})) << "the image over its shadow";
    EXPECT_TRUE(near(at(52, 17), {0, 0, 255, 255})) << "the shadow beside and below it";
    EXPECT_TRUE(near(at(12, 17), {0, 0, 0, 255})) << "left of the shadow";
    // The wide thresholds skip the blended pixels at glyph edges and count only those that are
    // nearly pure in colour.
    const auto green = [](Rgba8 p) { return p.g > 200 && p.r < 60 && p.b < 60; };
    const auto white = [](Rgba8 p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    // Counting from column 60 leaves out the box and its shadow, which ends at column 54.
    EXPECT_EQ(count(60, 0, kWidth, kHeight, green), 0);
    const int ink = count(60, 0, kWidth, kHeight, white);
    // Both later limits are fractions of this count, so it must be large enough for them to mean
    // something.
    EXPECT_GT(ink, 100);

    auto& textShadow = *label.sceneObject().addComponent<engine::Shadow>();
    textShadow.setEffectColor(Color::green);
    textShadow.setEffectDistance({3, -3});
    frame();
    // Green ink shows where the shadow's glyphs stick out from under the white ones, which
    // keep their own.
    EXPECT_GT(count(60, 0, kWidth, kHeight, green), ink / 4);
    // Shadow glyphs drawn over the text would cover much of the white. With 400 white pixels
    // before, more than 300 must remain and more than 100 green ones must appear.
    EXPECT_GT(count(60, 0, kWidth, kHeight, white), ink * 3 / 4);
}

}  // namespace
}  // namespace lframe::test
