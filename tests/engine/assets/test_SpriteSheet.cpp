// Sprite sheets beside images: packed by the bundle builder (deterministically) and read beside
// the image by bundles and asset folders, cutting one image into named sprites with borders,
// pivots and pixels per unit; bad sheets stop the build with the sheet's name.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/BundleBuilder.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/host/PngFile.h"
#include "engine/text/RgbaImage.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using lframe::test::readText;
using lframe::test::writeText;

// Writes images and sheets into a temporary asset folder, then loads the sprites either from a
// built bundle or straight from the folder. The sheet shares its image's file name except for the
// extension, and that is how the two are paired. Values at the top of the sheet apply to all its
// sprites unless a sprite gives its own, so here coin_0 takes the shared 32 pixels per unit and
// coin_1 replaces it with 16. Faulty sheets must make the build fail with a message that names the
// sheet.
constexpr const char* kCoins = R"({
  "pixelsPerUnit": 32,
  "border": [1, 2, 3, 4],
  "sprites": [
    {"name": "coin_0", "rect": [0, 0, 16, 16]},
    {"name": "coin_1", "rect": [16, 0, 16, 16], "pivot": [0.5, 0], "pixelsPerUnit": 16}
  ]
})";

class SpriteSheetTest : public lframe::test::EngineFixture {
protected:
    // The picture is plain white because only its size matters to these tests. ASSERT_TRUE needs a
    // function that returns void, and on failure it leaves this helper, not the calling test.
    void image(const fs::path& file, int width, int height) {
        fs::create_directories(file.parent_path());
        std::string error;
        ASSERT_TRUE(
            engine::writePng(engine::RgbaImage(width, height, engine::Color::white), file, error))
            << error;
    }
    engine::Result<engine::BundleBuildReport> build(const fs::path& out) {
        return engine::buildBundles({assets_, out, {}});
    }

    // The base fixture is constructed first, so root_ is ready when this path is derived from it.
    fs::path assets_ = root_.path() / "assets";
};

TEST_F(SpriteSheetTest, ABundleCutsTheImageIntoTheSheetsSpritesAndFindsThemByName) {
    // 32 by 16 holds exactly the two 16 by 16 coins side by side.
    image(assets_ / "art" / "Coins.png", 32, 16);
    writeText(assets_ / "art" / "Coins.sprite", kCoins);
    image(assets_ / "art" / "Plain.png", 8, 4);
    const auto report = build(root_.path() / "out");
    ASSERT_TRUE(report.ok()) << report.error();
    // The sheet travels with its image; it is no asset of its own.
    EXPECT_EQ(report->bundles.at(0).assets, (std::vector<std::string>{"art/Coins", "art/Plain"}));
    // The folder art becomes the bundle art.b, and asset names keep the folder in front.
    auto bundle = engine::AssetBundle::open(root_.path() / "out" / "Bundle" / "art.b");
    ASSERT_TRUE(bundle);

    const auto objects = bundle->loadAssetWithSubAssets("art/Coins");
    ASSERT_EQ(objects.size(), 3u) << "the texture and two sprites";
    // Asked for by the image's name, a Sprite is the first one its sheet lists.
    auto first = bundle->loadAsset<engine::Sprite>("art/Coins");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->assetName(), "art/Coins/coin_0");
    EXPECT_EQ(first->rect(), (engine::Rect{0, 0, 16, 16}));
    // The border and the 32 pixels per unit come from the top of the sheet. No pivot is given for
    // this sprite, so it lies in the centre.
    EXPECT_EQ(first->border(), glm::vec4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(first->pixelsPerUnit(), 32.0f);
    EXPECT_EQ(first->pivot(), glm::vec2(0.5f, 0.5f));

    // No bundle is passed in: the search covers the sprites of the bundles that are open.
    auto second = engine::findLoadedSprite("art/Coins/coin_1");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->rect(), (engine::Rect{16, 0, 16, 16}));
    // coin_1 brings its own pivot, at the middle of one edge.
    EXPECT_EQ(second->pivot(), glm::vec2(0.5f, 0.0f));
    EXPECT_FLOAT_EQ(second->pixelsPerUnit(), 16.0f);
    EXPECT_EQ(second->texture().get(), first->texture().get()) << "one image, one texture";
    EXPECT_EQ(engine::findLoadedSprite("art/Coins").get(), first.get());

    auto plain = engine::findLoadedSprite("art/Plain");
    ASSERT_TRUE(plain) << "an image without a sheet is one sprite";
    EXPECT_EQ(plain->rect(), (engine::Rect{0, 0, 8, 4}));
    EXPECT_FALSE(plain->hasBorder());
    EXPECT_FALSE(engine::findLoadedSprite("art/Coins/coin_9"));
    EXPECT_FALSE(engine::findLoadedSprite("art/Nothing"));
    bundle->unload(true);
    EXPECT_FALSE(engine::findLoadedSprite("art/Coins/coin_1")) << "only open bundles are asked";
    // The handle is still held, but unload(true) takes the loaded objects along, so it now reads
    // as empty.
    EXPECT_FALSE(second);

    // The same folder builds to the same bytes.
    ASSERT_TRUE(build(root_.path() / "again").ok());
    // For the bytes to match, nothing that changes between builds, such as the time or the output
    // folder, may get into the bundle.
    EXPECT_EQ(readText(root_.path() / "out" / "Bundle" / "art.b"),
              readText(root_.path() / "again" / "Bundle" / "art.b"));
}

TEST_F(SpriteSheetTest, AnAssetFolderReadsTheSheetBesideTheImage) {
    image(assets_ / "art" / "Coins.png", 32, 16);
    writeText(assets_ / "art" / "Coins.sprite", kCoins);
    // No build is needed here; the folder serves the source files directly and must apply the
    // sheet the same way.
    engine::AssetFolder folder(assets_);
    auto sprite = folder.loadAsset<engine::Sprite>("art/Coins");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->assetName(), "art/Coins/coin_0");
    EXPECT_EQ(sprite->border(), glm::vec4(1, 2, 3, 4));
    // Asked without an extension, the image answers, not its sheet.
    EXPECT_TRUE(folder.loadAsset<engine::Sprite>("art/Coins", {}));
}

TEST_F(SpriteSheetTest, ABadSheetStopsTheBuildNamingIt) {
    struct Case {
        const char* sheet;
        const char* reason;
    };
    // Some of the numbers: a rect starting at 24 and 16 wide ends at 40, beyond the 32 pixels of
    // the image; borders of 10 and 10 need 20 of a sprite that has only 16. A slash is refused in
    // a sprite's name because the name becomes the last part of a path such as art/Coins/coin_0.
    const Case cases[] = {
        {"{not json", "the sprite sheet"},
        {R"({"sprites": [{"name": "a", "rect": [24, 0, 16, 16]}]})", "outside"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 16, 0]}]})", "no area"},
        {R"({"border": [10, 0, 10, 0], "sprites": [{"name": "a", "rect": [0, 0, 16, 16]}]})",
         "border"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 8, 8]}, {"name": "a", "rect": [8, 0, 8, 8]}]})",
         "unique"},
        {R"({"sprites": [{"name": "a/b", "rect": [0, 0, 8, 8]}]})", "without '/'"},
        {R"({"pixelsPerUnit": 0})", "pixelsPerUnit"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 8]}]})", "four numbers"},
    };
    image(assets_ / "art" / "Coins.png", 32, 16);
    for (const Case& c : cases) {
        writeText(assets_ / "art" / "Coins.sprite", c.sheet);
        const auto report = build(root_.path() / "out");
        EXPECT_FALSE(report.ok()) << c.sheet;
        // The message has to name the sheet with its extension, so it cannot be mistaken for a
        // complaint about the image.
        EXPECT_NE(report.error().find("art/Coins.sprite"), std::string::npos) << report.error();
        EXPECT_NE(report.error().find(c.reason), std::string::npos) << report.error();
    }
    // The sheet written next is the good one, so the missing image is the only reason left for the
    // build to fail.
    fs::remove(assets_ / "art" / "Coins.png");
    writeText(assets_ / "art" / "Coins.sprite", kCoins);
    const auto lonely = build(root_.path() / "out");
    EXPECT_FALSE(lonely.ok());
    EXPECT_NE(lonely.error().find("needs an image"), std::string::npos) << lonely.error();
}

}  // namespace
