// The scene renderer's pixels on an off-screen picture: colours, alpha, fill, sprites from PNG
// files, mesh effects, text, cameras and canvas order.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/Sprite.h"
#include "engine/host/PngFile.h"
#include "engine/media/particles/ParticleSystem.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"
#include "support/ChildProcess.h"

namespace lframe::test {
namespace {

using engine::Color;
using engine::Rgba8;
using lframe::test::kBlack;
using lframe::test::kBlue;
using lframe::test::kGreen;
using lframe::test::kRed;
using lframe::test::kWhite;
using lframe::test::near;

// Turns a colour into the pixel expected in the picture. It goes through Color32::fromColor for
// the 8-bit channels and forces alpha to 255, so a colour whose own alpha is lower can still be
// compared with an opaque pixel.
Rgba8 opaque(Color c) {
    const engine::Color32 c32 = engine::Color32::fromColor(c);
    return {c32.r, c32.g, c32.b, 255};
}

class SceneRendererTest : public lframe::test::RenderFixture {};

// Positions and expected pixels count y upwards from the bottom, and a rect at x 10 with width 40
// covers columns 10 to 49. Each expected pixel sits just inside or just outside an edge, so a
// shift of one column or row shows up.
TEST_F(SceneRendererTest, ImagesCoverTheirPixelsWithColourAlphaFillAndGroupAlpha) {
    auto& canvas = overlay();
    auto& root = canvas.sceneObject();
    image(root, 10, 10, 40, 30, Color::red);
    // Half-transparent blue over the right half of the red one.
    image(root, 30, 10, 40, 30, {0, 0, 1, 0.5f});
    // A quarter of 80 pixels from the left, and a half of 40 from the right.
    auto& fill = image(root, 100, 60, 80, 20, Color::green);
    fill.setType(engine::ImageType::Filled);
    // 0.25 × 80 = 20 columns, so x 100..119 are green and 120 is the first empty one.
    fill.setFillAmount(0.25f);
    auto& right = image(root, 100, 20, 40, 20, Color::white);
    right.setType(engine::ImageType::Filled);
    // Origin 1 makes the fill grow from the right edge: half of 40 leaves x 100..119 empty and
    // fills 120..139.
    right.setFillOrigin(1);
    right.setFillAmount(0.5f);
    // White under a group at 0.5 alpha: mid grey.
    auto& group = *panel(root, "Group").addComponent<engine::CanvasGroup>();
    group.setAlpha(0.5f);
    image(group.sceneObject(), 160, 40, 20, 10, Color::white);
    frame();

    // At alpha 0.5 each source contributes about 127.5 of 255, which is why blue over red expects
    // 128 and 127, and over black 0 and 128.
    expectPixels({
        {10, 10, kRed, "lower-left pixel of the red image"},
        {29, 39, kRed, "upper edge, left of the blue one"},
        {9, 10, kBlack, "left of the red image"},
        {10, 40, kBlack, "above the red image"},
        {35, 20, {128, 0, 127, 255}, "half blue over red"},
        {60, 20, {0, 0, 128, 255}, "half blue over black"},
        {100, 60, kGreen, "first filled column"},
        {119, 79, kGreen, "last filled column"},
        {120, 70, kBlack, "past the fill amount"},
        {119, 25, kBlack, "the empty half of a fill from the right"},
        {120, 25, kWhite, "the filled half of a fill from the right"},
        {170, 45, {128, 128, 128, 255}, "group alpha"},
    });
}

TEST_F(SceneRendererTest, ASpriteFromAPngFileShowsItsTexelsTheRightWayUp) {
    // A 2 x 2 picture: red, green on the top row; blue, white below.
    engine::RgbaImage art(2, 2);
    // Row 0 of an RgbaImage is the top of the picture, the opposite of the y used for rects and
    // at().
    art.setPixel(0, 0, kRed);
    art.setPixel(1, 0, kGreen);
    art.setPixel(0, 1, kBlue);
    art.setPixel(1, 1, kWhite);
    std::string error;
    const auto folder = root_.path() / "art";
    std::filesystem::create_directories(folder);
    // A failed write stops the test here, as the asset folder below loads the sprite from this
    // file.
    ASSERT_TRUE(engine::writePng(art, folder / "Quad.png", error)) << error;
    engine::AssetFolder assets(folder);
    auto sprite = assets.loadAsset<engine::Sprite>("Quad", {".png"});
    ASSERT_TRUE(sprite);

    auto& root = overlay().sceneObject();
    // Two texels over 40 pixels make each one a 20 x 20 block; the checks look 5 pixels in from
    // the outer corners.
    image(root, 20, 20, 40, 40, Color::white).setSprite(sprite);
    // Tinted and cut: the left half of a yellow-tinted copy shows red and blue as red and black.
    auto& cut = image(root, 100, 20, 40, 40, Color::yellow);
    cut.setSprite(sprite);
    cut.setType(engine::ImageType::Filled);
    cut.setFillAmount(0.5f);
    frame();

    // y 55 lies in the upper half of the image (20..60) and so must show the file's top row. A
    // picture drawn upside down would give blue here instead of red.
    EXPECT_TRUE(near(at(25, 55), kRed));
    EXPECT_TRUE(near(at(55, 55), kGreen));
    EXPECT_TRUE(near(at(25, 25), kBlue));
    EXPECT_TRUE(near(at(55, 25), kWhite));
    EXPECT_TRUE(near(at(105, 55), kRed));
    // This also shows that the fill cuts the picture and does not squeeze it: with both columns
    // pressed into x 100..119, this pixel would be white × yellow, which is yellow.
    EXPECT_TRUE(near(at(115, 25), kBlack));  // blue × yellow
    EXPECT_TRUE(near(at(125, 55), kBlack));  // cut away
}

/// Colours the top of a graphic white and its bottom black.
class VerticalGradient : public engine::MeshEffect {
public:
    // Works in two passes, since a vertex's level depends on the height of the whole mesh: the
    // first finds the lowest and highest y, the second maps that range to 0..255. The mesh needs
    // some height, because the level is divided by high - low; with no vertices both loops are
    // skipped.
    void modifyMesh(engine::VertexHelper& vh) override {
        // The starting values lie far outside any layout coordinate, so the first vertex replaces
        // both.
        float low = 1e9f;
        float high = -1e9f;
        for (std::size_t i = 0; i < vh.currentVertCount(); ++i) {
            low = std::min(low, vh.vertex(i).position.y);
            high = std::max(high, vh.vertex(i).position.y);
        }
        for (std::size_t i = 0; i < vh.currentVertCount(); ++i) {
            // Changes a copy and writes it back at the same index, so position and the other
            // vertex data stay as they were; only the colour is replaced, the graphic's own tint
            // included.
            engine::UIVertex v = vh.vertex(i);
            const auto level = static_cast<std::uint8_t>(
                std::lround(255.0f * (v.position.y - low) / (high - low)));
            v.color = {level, level, level, 255};
            vh.setUIVertex(v, i);
        }
    }
};

TEST_F(SceneRendererTest, AMeshEffectsVertexColoursShowAsAGradient) {
    auto& root = overlay().sceneObject();
    auto& img = image(root, 20, 10, 50, 80, Color::white);
    img.sceneObject().addComponent<VerticalGradient>();
    frame();
    // The image spans y 10..90, so the middle of row 11 is 1.5 / 80 of the way up, about level 5;
    // row 88 is near 250 and row 50 near 129.
    EXPECT_LT(at(40, 11).r, 20);
    EXPECT_GT(at(40, 88).r, 235);
    EXPECT_NEAR(at(40, 50).r, 128, 6);
    // Starts below any channel value so that a first row of 0 still passes the strict comparison.
    // Each step of 8 rows should then add about 25 levels.
    int previous = -1;
    for (int y = 10; y < 90; y += 8) {
        EXPECT_GT(at(40, y).r, previous) << "row " << y;
        previous = at(40, y).r;
    }
}

TEST_F(SceneRendererTest, TextLabelsPutInkInTheirRectInTheirColour) {
    auto& root = overlay().sceneObject();
    // The paper is needed for counting: on the black background every empty pixel would pass as
    // dark ink.
    image(root, 0, 0, kWidth, kHeight, Color::white, "Paper");
    struct Label {
        const char* text;
        float y;
        Color color;
    };
    const Label labels[] = {{"Hello", 60, Color::black}, {"世界你好", 10, Color::red}};
    for (const Label& l : labels) {
        auto& text = *rect(root, 10, l.y, 120, 30, l.text).addComponent<engine::Text>();
        text.setText(l.text);
        text.setFontSize(24);
        text.setColor(l.color);
    }
    frame();
    // Ink: pixels far from the white paper, counted inside and outside each label's rect.
    const auto inkIn = [this](int x0, int y0, int x1, int y1, bool red) {
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgba8 p = at(x, y);
                // Red ink keeps a high red channel while its green drops; black ink has both low.
                // Neither test counts the other label's ink, and faint edge pixels, still close to
                // the paper, count for neither.
                const bool dark = red ? p.g < 128 && p.r > 200 : p.r < 128 && p.g < 128;
                ink += dark ? 1 : 0;
            }
        return ink;
    };
    EXPECT_GT(inkIn(10, 60, 130, 90, false), 60) << "Latin ink";
    EXPECT_GT(inkIn(10, 10, 130, 40, true), 100) << "CJK ink in red";
    EXPECT_EQ(inkIn(140, 0, kWidth, kHeight, false), 0) << "nothing right of the labels";
    // The labels' rects end at y 40 and start at y 60. The strip between them is checked for both
    // colours, so ink straying from either one makes the sum non-zero.
    EXPECT_EQ(inkIn(0, 42, kWidth, 58, false) + inkIn(0, 42, kWidth, 58, true), 0)
        << "nothing between them";
}

TEST_F(SceneRendererTest, CamerasDrawByDepthInTheirViewportsWithClearFlagsAndCulling) {
    // The local handle ends with the call while the returned reference stays in use, so the caller
    // relies on the scene object being kept alive elsewhere.
    const auto camera = [](const char* name, float depth, engine::CameraClearFlags clear,
                           Color background, engine::Rect viewport) -> engine::Camera& {
        auto object = engine::SceneObject::create(name);
        auto& c = *object->addComponent<engine::Camera>();
        c.depth = depth;
        c.clearFlags = clear;
        c.backgroundColor = background;
        c.viewport = viewport;
        c.orthographic = true;
        return c;
    };
    // Made in the reverse of their depth order: the depth decides.
    auto& ui = camera("UI", 100, engine::CameraClearFlags::Depth, Color::black, {0, 0, 1, 1});
    // Covers x 0..99 of the 200-pixel picture. Drawn in creation order, the full-width blue camera
    // would paint over it.
    camera("Left", 5, engine::CameraClearFlags::SolidColor, Color::green, {0, 0, 0.5f, 1});
    camera("Back", 0, engine::CameraClearFlags::SolidColor, Color::blue, {0, 0, 1, 1});
    // The mask has one bit per layer, so this camera sees layer 5 alone.
    ui.cullingMask = 1 << 5;
    // A camera canvas on the UI layer, with a red strip across the middle, and one on layer 0
    // that the UI camera does not see.
    const auto cameraCanvas = [&ui, this](const char* name, int layer, float y, Color color) {
        auto& canvas = overlay(0, name);
        canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
        canvas.worldCamera = &ui;
        canvas.planeDistance = 10;
        canvas.sceneObject().setLayer(layer);
        // The strips cover y 45..54 and 20..29, which the checks at y 50 and y 25 hit in the
        // middle.
        image(canvas.sceneObject(), 0, y, kWidth, 10, color);
    };
    cameraCanvas("Seen", 5, 45, Color::red);
    cameraCanvas("Culled", 0, 20, Color::white);
    frame();

    EXPECT_TRUE(near(at(20, 80), kGreen)) << "the left camera over the back one";
    EXPECT_TRUE(near(at(180, 80), kBlue)) << "the back camera";
    EXPECT_TRUE(near(at(20, 50), kRed)) << "the UI camera's canvas, kept over both";
    EXPECT_TRUE(near(at(180, 50), kRed));
    EXPECT_TRUE(near(at(180, 25), kBlue)) << "a canvas outside the culling mask";

    // With no layer left in the mask the red strip disappears, and the same pixel shows the left
    // camera's green beneath it.
    ui.cullingMask = 0;
    frame();
    EXPECT_TRUE(near(at(20, 50), kGreen));
}

TEST_F(SceneRendererTest, CanvasesDrawBySortingOrderAndGraphicsInHierarchyOrder) {
    // Created first but sorted higher: on top.
    auto& high = overlay(2, "High");
    image(high.sceneObject(), 20, 20, 60, 60, Color::red);
    auto& low = overlay(1, "Low");
    // Overlaps the red square in x 40..79, y 40..79, where (50, 50) tests the order; (90, 85) is
    // blue alone.
    image(low.sceneObject(), 40, 40, 60, 50, Color::blue);
    // Within one canvas a later sibling draws over an earlier one and a child over its parent.
    auto& earlier = image(low.sceneObject(), 120, 20, 40, 40, Color::white, "Earlier");
    image(low.sceneObject(), 140, 20, 40, 40, Color::green, "Later");
    image(earlier.sceneObject(), 0, 30, 5, 5, Color::blue, "Child");  // in the parent's rect
    // A nested canvas with its own, lower, order goes under the canvas it sits in.
    auto& nestedObject = panel(high.sceneObject(), "Nested");
    auto& nested = *nestedObject.addComponent<engine::Canvas>();
    // Without this the nested canvas would draw along with its parent, after the red image, and
    // (25, 25) would be green. Its order 0 is below both 1 and 2, so the green shows only where
    // red does not cover it, as at (15, 15).
    nested.overrideSorting = true;
    nested.setSortingOrder(0);
    image(nestedObject, 10, 10, 20, 20, Color::green);
    frame();

    EXPECT_TRUE(near(at(50, 50), kRed)) << "higher sorting order on top";
    EXPECT_TRUE(near(at(90, 85), kBlue));
    EXPECT_TRUE(near(at(145, 30), kGreen)) << "later sibling on top";
    EXPECT_TRUE(near(at(130, 30), kWhite));
    EXPECT_TRUE(near(at(121, 51), kBlue)) << "child over parent";
    EXPECT_TRUE(near(at(25, 25), kRed)) << "nested canvas with a lower order underneath";
    EXPECT_TRUE(near(at(15, 15), kGreen));
}

TEST_F(SceneRendererTest, ParticlesShowAsSpotsWhereTheCameraSeesThem) {
    auto cameraObject = engine::SceneObject::create("Camera");
    auto& camera = *cameraObject->addComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5;  // 10 world units over 100 pixels
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = Color::black;
    cameraObject->transform().setPosition({0, 0, -10});

    auto sparks = engine::SceneObject::create("Sparks");
    sparks->transform().setPosition({5, 0, 0});  // 50 pixels right of the centre
    auto& system = *sparks->addComponent<engine::ParticleSystem>();
    // No speed, no shape radius and no emission over time: the three particles from emit() stay
    // exactly at the object's position, and their 10-second life outlasts the frame.
    system.main.startSpeed = {0.0f, 0.0f};
    system.main.startSize = {2.0f, 2.0f};
    system.main.startColor = Color::yellow;
    system.main.startLifetime = {10.0f, 10.0f};
    system.shape.radius = 0.0f;
    system.emission.rateOverTime = 0;
    system.emit(3);
    sparks->addComponent<engine::ParticleRenderer>();
    frame();

    // The particles lie on top of each other and look like one spot, so only the counter can tell
    // that all three were drawn.
    EXPECT_EQ(rendering_->renderer().stats().particles, 3);
    EXPECT_TRUE(near(at(150, 50), {255, 255, 0, 255})) << "the spot's solid middle";
    EXPECT_TRUE(near(at(100, 50), kBlack)) << "away from the spot";
    // A size of 2 units at 10 pixels per unit covers y 40..60 around the centre, and this pixel is
    // 25 above it.
    EXPECT_TRUE(near(at(150, 75), kBlack)) << "past its 20-pixel size";
}

TEST_F(SceneRendererTest, VideoPicturesShowOnARawImageAndOnTheirCamera) {
    // 3 s at 10 fps, 64 x 48: a second of red, then green, then blue.
    const auto video = root_.path() / "colours.mp4";
    lframe::test::ChildProcess maker(
        "/bin/sh",
        {std::string(LFRAME_FIXTURES_DIR) + "/media/make_media.sh", "colours", video.string()});
    // Reads the output to its end before waiting: a child blocked on a full pipe would never exit.
    // The text also explains a failed run.
    const std::string output = maker.readAll();
    ASSERT_EQ(maker.wait(), 0) << output;

    auto cameraObject = engine::SceneObject::create("Camera");
    auto& camera = *cameraObject->addComponent<engine::Camera>();
    camera.viewport = {0.5f, 0, 0.5f, 1};  // the right half: 100 x 100 pixels
    auto screen = engine::SceneObject::create("Screen");
    auto& player = *screen->addComponent<engine::VideoPlayer>();
    player.url = video.string();
    player.renderMode = engine::VideoRenderMode::CameraFarPlane;
    player.targetCamera = &camera;
    player.play();
    auto& root = overlay().sceneObject();
    // One player feeds both the raw image and the camera, so the two must change colour together.
    rect(root, 10, 10, 64, 48, "Frame").addComponent<engine::RawImage>()->setVideoPlayer(&player);

    const auto run = [this](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            // Lets background work finish before every frame, so that the pictures shown do not
            // depend on how fast the machine decodes.
            engine_->workers().waitIdle();
            frame();
        }
    };
    run(0.5);
    ASSERT_TRUE(player.isPlaying());
    // The wide tolerance of 40 allows for the colour shifts of lossy video coding.
    EXPECT_TRUE(near(at(40, 30), kRed, 40)) << "the raw image";
    // Fitted inside the camera's 100 x 100: 100 x 75, centred, the clear colour above and below.
    EXPECT_TRUE(near(at(150, 50), kRed, 40)) << "the camera's far plane";
    // The 64 x 48 picture scales by 100 / 64 to 100 x 75 and leaves 12.5 pixels free above and
    // below; y 95 is in the upper band.
    EXPECT_TRUE(near(at(150, 95), opaque(camera.backgroundColor)))
        << "the camera's clear colour above the fitted picture";
    // Another 60 frames bring the video to about 1.5 s, the middle of its green second, as far as
    // possible from either colour change.
    run(1.0);
    EXPECT_TRUE(near(at(40, 30), kGreen, 40));
    EXPECT_TRUE(near(at(150, 50), kGreen, 40));
}

}  // namespace
}  // namespace lframe::test
