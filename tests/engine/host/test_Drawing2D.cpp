// The GL pipeline's 2D kinds on an off-screen picture: image types from sprite borders, sprite
// renderers from a bundle's sprite sheet sorted and culled, materials with property blocks,
// render queues and texture offsets, particles' blending, a shader that does not build, the
// keyword variants and the draw calls that batching leaves.
#include <filesystem>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleBuilder.h"
#include "engine/assets/Sprite.h"
#include "engine/host/PngFile.h"
#include "engine/media/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Rgba8;
using lframe::test::near;

// This namespace lies outside lframe::test, so the header's colours of the same names are not
// found here unqualified.
constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kYellow{255, 255, 0, 255};

// A 24 x 8 sheet: red, green and white squares of 8 texels, 4 texels a world unit; and a 6 x 6
// frame: red 2-texel corners, green edges, a blue middle.
constexpr const char* kSheet = R"({"pixelsPerUnit": 4, "sprites": [
    {"name": "red", "rect": [0, 0, 8, 8]},
    {"name": "green", "rect": [8, 0, 8, 8], "pivot": [0, 0]},
    {"name": "white", "rect": [16, 0, 8, 8]}]})";
// Borders of 2 texels on each side of the 6 x 6 picture leave a 2 x 2 middle.
constexpr const char* kFrame = R"({"pixelsPerUnit": 10, "border": [2, 2, 2, 2]})";
// 4 x 2: a red left half and a green right half, 10 texels a unit.
constexpr const char* kHalves = R"({"pixelsPerUnit": 10})";

// The constructor paints three pictures, builds them into a bundle on disk and opens it. Tests
// then reach the sprites in two ways: sprite() names one for a SpriteRenderer, and art() loads one
// for an Image or a material.
class Drawing2DTest : public lframe::test::RenderFixture {
protected:
    Drawing2DTest() {
        const fs::path assets = root_.path() / "assets";
        engine::RgbaImage sheet(24, 8);
        // All rows are alike, so it does not matter whether row 0 is the top or the bottom one;
        // the frame below is symmetric for the same effect.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 24; ++x)
                sheet.setPixel(x, y, x < 8 ? kRed : x < 16 ? kGreen : kWhite);
        engine::RgbaImage frame(6, 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                // A texel near the border in both directions is a corner, in one direction an
                // edge: (1, 1) is red, (3, 1) green and (3, 3) blue.
                const bool edgeX = x < 2 || x >= 4;
                const bool edgeY = y < 2 || y >= 4;
                frame.setPixel(x, y, edgeX && edgeY ? kRed : edgeX || edgeY ? kGreen : kBlue);
            }
        engine::RgbaImage halves(4, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) halves.setPixel(x, y, x < 2 ? kRed : kGreen);
        fs::create_directories(assets / "art");
        std::string error;
        // Fatal assertions cannot be used in a constructor, so a failed step is recorded and the
        // rest still runs.
        EXPECT_TRUE(engine::writePng(sheet, assets / "art" / "Sheet.png", error)) << error;
        EXPECT_TRUE(engine::writePng(frame, assets / "art" / "Frame.png", error)) << error;
        EXPECT_TRUE(engine::writePng(halves, assets / "art" / "Halves.png", error)) << error;
        lframe::test::writeText(assets / "art" / "Sheet.sprite", kSheet);
        lframe::test::writeText(assets / "art" / "Frame.sprite", kFrame);
        lframe::test::writeText(assets / "art" / "Halves.sprite", kHalves);
        // The pictures and their .sprite files must all be on disk by now, as the build takes the
        // assets folder as it stands.
        const auto report = engine::buildBundles({assets, root_.path() / "out", {}});
        EXPECT_TRUE(report.ok()) << report.error();
        bundle_ = engine::AssetBundle::open(root_.path() / "out" / "Bundle" / "art.b");
        EXPECT_TRUE(bundle_);
    }
    // The sorting layers are static state that outlives the fixture, so a test that sets them must
    // not leave them to the next one.
    ~Drawing2DTest() override { engine::SortingLayer::setLayers({}); }

    /// An orthographic camera 10 units high over the 100-pixel picture, at z = -10: world
    /// (x, y) is pixel (100 + 10 x, 50 + 10 y).
    engine::Camera& camera(Color background = Color::black) {
        auto object = engine::SceneObject::create("Camera");
        auto& c = *object->addComponent<engine::Camera>();
        c.orthographic = true;
        // This is half the height seen. At 10 pixels a unit the 200-pixel width shows x from -10
        // to 10.
        c.orthographicSize = 5;
        c.clearFlags = engine::CameraClearFlags::SolidColor;
        c.backgroundColor = background;
        object->transform().setPosition({0, 0, -10});
        return c;
    }
    engine::SpriteRenderer& sprite(const char* name, glm::vec3 at, int order = 0) {
        auto object = engine::SceneObject::create(name);
        object->transform().setPosition(at);
        auto& r = *object->addComponent<engine::SpriteRenderer>();
        // The name serves both the object and the sprite, so it must be one from the sheet: "red"
        // becomes "art/Sheet/red".
        r.sprite = std::string("art/Sheet/") + name;
        r.sortingOrder = order;
        return r;
    }
    engine::Ref<engine::Sprite> art(const char* name) {
        return bundle_->loadAsset<engine::Sprite>(std::string("art/") + name);
    }
    Rgba8 world(float x, float y) const {
        // The cast drops the fraction: world (0.75, 0.75) is (107.5, 57.5) and reads pixel (107,
        // 57).
        return at(static_cast<int>(100 + 10 * x), static_cast<int>(50 + 10 * y));
    }

    engine::Ref<engine::AssetBundle> bundle_;
};

TEST_F(Drawing2DTest, ANineSliceKeepsItsCornersAtSizeWhenStretched) {
    auto& root = overlay().sceneObject();
    // 6 texels at 10 a unit, on a canvas of 100 units per world unit: 10 canvas units a texel,
    // so the 2-texel borders are 20 pixels whatever the image's size.
    auto& sliced = image(root, 10, 10, 120, 60, Color::white);
    sliced.setSprite(art("Frame"));
    sliced.setType(engine::ImageType::Sliced);
    // This one covers columns 140 to 189 and rows 10 to 69. With 20-pixel borders its open middle
    // is columns 160 to 169 and rows 30 to 49, where (165, 40) must show the black behind.
    auto& hollow = image(root, 140, 10, 50, 60, Color::white);
    hollow.setSprite(art("Frame"));
    hollow.setType(engine::ImageType::Sliced);
    hollow.setFillCenter(false);
    frame();
    struct Case {
        int x, y;
        Rgba8 expected;
        const char* what;
    };
    // The points sit on the borders' limits. The lower-left corner spans 10 to 29 both ways, so
    // (29, 29) is its last pixel and (30, 15) is already edge; the upper-right one starts at (110,
    // 50), which is 130 - 20 and 70 - 20.
    const Case cases[] = {
        {10, 10, kRed, "lower-left corner"},   {29, 29, kRed, "the corner's far texel"},
        {30, 15, kGreen, "bottom edge"},       {105, 15, kGreen, "bottom edge, stretched"},
        {129, 69, kRed, "upper-right corner"}, {110, 50, kRed, "upper-right corner at its size"},
        {70, 40, kBlue, "the middle"},         {15, 40, kGreen, "left edge"},
        {165, 40, kBlack, "no centre"},        {145, 40, kGreen, "an edge without a centre"},
    };
    for (const Case& c : cases) EXPECT_TRUE(near(at(c.x, c.y), c.expected)) << c.what;
}

TEST_F(Drawing2DTest, ATiledImageRepeatsTheSpriteAtItsSizeAndCutsTheLastTile) {
    auto& root = overlay().sceneObject();
    // 40 x 20 units a tile (4 x 2 texels at 10 units each): tiles at 0, 40, 80 of 100.
    auto& tiled = image(root, 0, 0, 100, 40, Color::white);
    tiled.setSprite(art("Halves"));
    tiled.setType(engine::ImageType::Tiled);
    frame();
    // The third tile starts at 80 and is cut at 100, so only its red left half is left: columns 85
    // and 99 are both red, where a squeezed tile would show green at 99.
    for (const auto& [x, expected] : std::vector<std::pair<int, Rgba8>>{
             {5, kRed}, {25, kGreen}, {45, kRed}, {65, kGreen}, {85, kRed}, {99, kRed}})
        EXPECT_TRUE(near(at(x, 10), expected)) << "column " << x;
    EXPECT_TRUE(near(at(45, 30), kRed)) << "the second row of tiles";
    EXPECT_TRUE(near(at(101, 10), kBlack)) << "outside the rect";
}

TEST_F(Drawing2DTest, RadialFillsCoverTheirPartOfTheTurnAndRaycastsSeeTheSameShape) {
    auto& root = overlay().sceneObject();
    const auto radial = [&](float x, engine::FillMethod method, int origin, bool clockwise,
                            float amount) -> engine::Image& {
        // Each image spans rows 10 to 89, so its centre is at x + 20 and row 50.
        auto& img = image(root, x, 10, 40, 80, Color::white);
        img.setType(engine::ImageType::Filled);
        img.setFillMethod(method);
        img.setFillOrigin(origin);
        img.setFillClockwise(clockwise);
        img.setFillAmount(amount);
        return img;
    };
    // Each 40 wide and 80 high, its centre 20 and 40 in.
    auto& quarter = radial(0, engine::FillMethod::Radial360, 2, true, 0.25f);  // from the top
    // The same quarter turn the other way round: about the centre (70, 50) it fills the upper left
    // instead of the upper right.
    radial(50, engine::FillMethod::Radial360, 2, false, 0.25f);
    // The turn is about the corner (100, 10). Pixel (105, 80) is 5 across and 70 up from it and so
    // within the first half of the sweep; (135, 20) is 35 across and 10 up and so past it.
    radial(100, engine::FillMethod::Radial90, 0, true, 0.5f);    // lower left, from straight up
    // The turn is about the middle of the bottom side, (170, 10). Half of it, starting from the
    // right, ends straight up, so column 185 is lit and column 165 is not.
    radial(150, engine::FillMethod::Radial180, 0, false, 0.5f);  // bottom, from the right
    frame();
    struct Case {
        int x, y;
        bool lit;
        const char* what;
    };
    const Case cases[] = {
        {30, 70, true, "clockwise from the top: upper right"},
        {10, 70, false, "not upper left"},
        {30, 20, false, "not lower right"},
        {60, 70, true, "counter-clockwise from the top: upper left"},
        {80, 70, false, "not upper right"},
        {105, 80, true, "a quarter turn's half from up: above the diagonal"},
        {135, 20, false, "below the diagonal"},
        {185, 30, true, "a half turn's half from the right: the right half"},
        {165, 30, false, "not the left half"},
    };
    for (const Case& c : cases) EXPECT_TRUE(near(at(c.x, c.y), c.lit ? kWhite : kBlack)) << c.what;
    // Pointers hit the drawn quarter only (the raycast takes screen points).
    EXPECT_TRUE(quarter.raycast({30.5f, 70.5f}, nullptr));
    // Both points lie inside the image's rect, so only the fill's shape can tell them apart.
    EXPECT_FALSE(quarter.raycast({10.5f, 70.5f}, nullptr));
}

TEST_F(Drawing2DTest, SpriteRenderersDrawByLayerThenOrderThenDistanceAndAsTheyAreSet) {
    camera();
    // Red around (0, 0), 2 units across, over green from (0.5, 0.5) by its higher order.
    sprite("red", {0, 0, 0}, 1);
    // A square is 8 texels at 4 a unit, so 2 units wide. This one has its pivot at the lower left
    // and covers 0.5 to 2.5 both ways, while the centred red covers -1 to 1; they overlap from 0.5
    // to 1, where (0.75, 0.75) is checked.
    auto& green = sprite("green", {0.5f, 0.5f, 0});
    // Mirrored about its lower-left pivot: from (5, -3) to the left and down.
    auto& flipped = sprite("green", {5, -3, 0});
    // Flipping turns the square about its pivot, not its centre: it covers x from 3 to 5 and y
    // from -5 to -3. The point (5.5, -2.5), where it would lie unflipped, must stay black.
    flipped.flipX = true;
    flipped.flipY = true;
    auto& tinted = sprite("white", {-5, 0, 0});
    tinted.color = Color::yellow;
    auto& hidden = sprite("white", {-8, 3, 0});
    // The camera's mask is untouched so far, so this sprite is still drawn and belongs to the 7
    // counted after the first frame.
    hidden.sceneObject().setLayer(3);
    // The same layer and order: the nearer one on top.
    sprite("red", {-5, 3, 5});
    // From the camera at z = -10 this one is 10 units away and the red one 15. They overlap for y
    // from 2.5 to 4, so 3.8 shows white and 2.2 only red.
    sprite("white", {-5, 3.5f, 0});
    frame();
    EXPECT_EQ(rendering_->renderer().stats().sprites, 7);
    EXPECT_TRUE(near(world(0.75f, 0.75f), kRed)) << "the higher order on top";
    EXPECT_TRUE(near(world(2.2f, 2.2f), kGreen));
    EXPECT_TRUE(near(world(-0.8f, -0.8f), kRed));
    EXPECT_TRUE(near(world(3.5f, -4.5f), kGreen)) << "flipped to the lower left of its pivot";
    EXPECT_TRUE(near(world(5.5f, -2.5f), kBlack));
    EXPECT_TRUE(near(world(-5, 0), kYellow)) << "tinted";
    EXPECT_TRUE(near(world(-5, 3.8f), kWhite)) << "nearer on top";
    EXPECT_TRUE(near(world(-5, 2.2f), kRed));

    // It has to join the others on layer 0 first, or the mask below, which drops that layer alone,
    // would still let it through and the count would be 1.
    hidden.sceneObject().setLayer(0);
    engine::Camera::allCameras().front()->cullingMask = ~(1 << 0);
    frame();
    EXPECT_EQ(rendering_->renderer().stats().sprites, 0) << "outside the culling mask";

    // -1 has every bit set, so the camera sees all layers again.
    engine::Camera::allCameras().front()->cullingMask = -1;
    engine::SortingLayer::setLayers({"Default", "Front"});
    // Green keeps its order 0 against red's 1, so only the layer can bring it to the top.
    green.sortingLayerName = "Front";
    frame();
    EXPECT_TRUE(near(world(0.75f, 0.75f), kGreen)) << "a later sorting layer beats the order";
    EXPECT_TRUE(near(world(-8, 3), kWhite)) << "back in the camera's mask";
}

TEST_F(Drawing2DTest, APropertyBlockTintsOneOfTwoRenderersSharingAMaterial) {
    camera();
    auto shared = std::make_shared<engine::Material>(engine::Shader::find("Sprites/Default"));
    shared->setColor(Color::green);
    // The texels are white, so whatever colour the material or the block gives appears unchanged.
    auto& a = sprite("white", {-3, 0, 0});
    auto& b = sprite("white", {3, 0, 0});
    a.setSharedMaterial(shared);
    b.setSharedMaterial(shared);
    engine::MaterialPropertyBlock block;
    // The block holds a value for the same property that the material's colour sets, and it counts
    // for the one renderer it is given to.
    block.setColor("_Color", Color::red);
    b.setPropertyBlock(block);
    frame();
    EXPECT_TRUE(near(world(-3, 0), kGreen)) << "the material's colour";
    EXPECT_TRUE(near(world(3, 0), kRed)) << "the block over it";
    // The shared material must keep its green, or the first renderer would change along with the
    // second.
    EXPECT_EQ(shared->color(), Color::green) << "the material itself is untouched";
}

TEST_F(Drawing2DTest, RenderQueuesComeBeforeOrderAndTextureOffsetsMoveTheTexels) {
    camera();
    auto early = std::make_shared<engine::Material>(engine::Shader::find("Sprites/Default"));
    early->setRenderQueue(engine::RenderQueue::kBackground);
    sprite("white", {0, 0, 0}, 0);
    // Both squares cover the same place. Sorted by order alone, red with 9 would hide white with
    // 0.
    sprite("red", {0, 0, 0}, 9).setSharedMaterial(early);  // a high order, but drawn first
    // The sheet's red square, its texture offset by a third: green shows instead.
    auto shifted = std::make_shared<engine::Material>(engine::Shader::find("Sprites/Default"));
    // The offset is a share of the whole 24-texel sheet, not of the sprite: a third is 8 texels,
    // which moves the red square's columns 0 to 7 onto the green ones, 8 to 15.
    shifted->setMainTextureOffset({1.0f / 3.0f, 0.0f});
    sprite("red", {5, 0, 0}).setSharedMaterial(shifted);
    frame();
    EXPECT_TRUE(near(world(0, 0), kWhite)) << "the background queue under the default one";
    EXPECT_TRUE(near(world(5, 0), kGreen));
}

TEST_F(Drawing2DTest, ParticlesBlendByTheirMaterialAndShowItsTexture) {
    camera(Color::red);
    const auto sparks = [](const char* name, float x) -> engine::ParticleRenderer& {
        auto object = engine::SceneObject::create(name);
        object->transform().setPosition({x, 0, 0});
        auto& system = *object->addComponent<engine::ParticleSystem>();
        // With no speed and a shape radius of 0 the particle stays at its object's position, so
        // its 4-unit quad reaches 2 units to each side of it.
        system.main.startSpeed = {0.0f, 0.0f};
        system.main.startSize = {4.0f, 4.0f};
        system.main.startColor = Color::green;
        system.main.startLifetime = {10.0f, 10.0f};
        system.shape.radius = 0.0f;
        // With no emission over time, the single emit(1) below gives exactly one particle, and its
        // lifetime of 10 far outlasts the one frame drawn.
        system.emission.rateOverTime = 0;
        system.emit(1);
        return *object->addComponent<engine::ParticleRenderer>();
    };
    // This one keeps the renderer's default material, and its opaque green hides the red
    // background.
    sparks("Alpha", -5);
    // Adding green (0, 1, 0) to the red background (1, 0, 0) gives yellow.
    sparks("Additive", 0)
        .setSharedMaterial(
            std::make_shared<engine::Material>(engine::Shader::find("Particles/Additive")));
    auto textured =
        std::make_shared<engine::Material>(engine::Shader::find("Particles/Standard Unlit"));
    // The particle takes the texture itself, so the sprite rects cut from the sheet play no part.
    textured->setMainTexture(art("Sheet")->texture());
    sparks("Textured", 5).setSharedMaterial(textured);
    frame();
    EXPECT_TRUE(near(world(-5, 0), kGreen)) << "alpha: green over red";
    EXPECT_TRUE(near(world(0, 0), kYellow)) << "additive: green and red";
    // The whole sheet on a 4-unit quad, tinted green: red texels black, green and white green.
    EXPECT_TRUE(near(world(3.5f, 0), kBlack));
    // The quad runs from x = 3 to 7, which is 6 texels a unit. World 6.5 falls on texel 21, white,
    // and green times white is green; 3.5 falls on texel 3, red, and green times red is black.
    EXPECT_TRUE(near(world(6.5f, 0), kGreen));
    EXPECT_TRUE(near(world(5, 2.5f), kRed)) << "outside the quad: the clear colour";
}

TEST_F(Drawing2DTest, AShaderThatDoesNotBuildDrawsMagentaAndSaysSoOnce) {
    // The source uses a name it never declares, so the fragment stage cannot compile.
    auto broken =
        engine::Shader::add({.name = "Test/Broken", .fragmentSource = "void main() { oops; }"});
    auto& root = overlay().sceneObject();
    image(root, 10, 10, 40, 40, Color::white)
        .setMaterial(std::make_shared<engine::Material>(broken));
    image(root, 60, 10, 40, 40, Color::blue);
    frame();
    // The second frame draws with the broken shader again, which must not add a second report.
    frame();
    EXPECT_TRUE(near(at(30, 30), {255, 0, 255, 255}));
    EXPECT_TRUE(near(at(80, 30), kBlue)) << "the others draw as ever";
    int reports = 0;
    // Only the start of the message is compared, as what follows "fragment" may hold the driver's
    // own wording.
    for (const auto& m : log_.messages())
        if (m.type == engine::LogType::Error &&
            m.text.starts_with("SceneRenderer: the shader Test/Broken does not build: fragment"))
            ++reports;
    EXPECT_EQ(reports, 1);
}

TEST_F(Drawing2DTest, KeywordVariantsAreBuiltOnceEachAndOnlyForDeclaredKeywords) {
    auto& root = overlay().sceneObject();
    image(root, 0, 0, 10, 10, Color::white);
    frame();
    // The count is taken after a frame with a plain image, so the variant without keywords is
    // already in it.
    const auto base = rendering_->renderer().stats().programs;
    auto clip = std::make_shared<engine::Material>(engine::Shader::find("UI/Default"));
    clip->enableKeyword("ALPHA_CLIP");
    auto stray = std::make_shared<engine::Material>(engine::Shader::find("UI/Default"));
    // The shader does not declare this keyword, so the image is expected to draw with the plain
    // variant already built.
    stray->enableKeyword("NOT_A_KEYWORD_OF_IT");
    image(root, 20, 0, 10, 10, Color::white).setMaterial(clip);
    image(root, 40, 0, 10, 10, Color::white).setMaterial(clip);
    image(root, 60, 0, 10, 10, Color::white).setMaterial(stray);
    frame();
    frame();
    // Two images in two frames use the ALPHA_CLIP variant, yet the count may rise by one only.
    EXPECT_EQ(rendering_->renderer().stats().programs, base + 1)
        << "UI/Default with ALPHA_CLIP; the stray keyword makes no variant";
}

TEST_F(Drawing2DTest, ConsecutiveGraphicsWithOneTextureAndMaterialShareADrawCall) {
    auto& root = overlay().sceneObject();
    for (int i = 0; i < 5; ++i) image(root, i * 10.0f, 0, 8, 8, Color::white);  // no texture
    for (int i = 0; i < 5; ++i)
        image(root, i * 10.0f, 20, 8, 8, Color::white).setSprite(art("Frame"));
    for (int i = 0; i < 5; ++i) image(root, i * 10.0f, 40, 8, 8, Color::white);
    frame();
    // The rows are drawn in the order they were added: untextured, textured, untextured. The first
    // must be able to take on the texture that follows, and the last to join it.
    EXPECT_EQ(rendering_->renderer().stats().drawCalls, 1)
        << "graphics without a texture join the batch of a textured one";
    EXPECT_EQ(rendering_->renderer().stats().graphics, 15);

    image(root, 60, 0, 8, 8, Color::white).setSprite(art("Halves"));
    auto& label = *rect(root, 0, 60, 100, 30, "Label").addComponent<engine::Text>();
    label.setText("batch");
    // It has no texture and uses UI/Default, so only its own Material object keeps it out of a
    // batch.
    image(root, 60, 40, 8, 8, Color::white)
        .setMaterial(std::make_shared<engine::Material>(engine::Shader::find("UI/Default")));
    frame();
    // The first 15 images still make one call, and the three additions follow them in order with
    // one call each.
    EXPECT_EQ(rendering_->renderer().stats().drawCalls, 4)
        << "another texture, the glyph page, another material: one batch each";
}

}  // namespace
