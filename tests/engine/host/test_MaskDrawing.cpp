// Masks on the picture: a child half outside a rect mask shows only its inside half, nested
// masks show the overlap, camera canvases and nested sorting canvases clip in their own space,
// a sprite mask's hidden graphic is not drawn while it still cuts its children, a sprite's
// transparent part hides them, nested sprite masks show the overlap of their shapes, and the
// stencil is given back after a mask's children.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/Sprite.h"
#include "engine/host/PngFile.h"
#include "engine/host/SceneRenderer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask.h"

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

class MaskDrawingTest : public lframe::test::RenderFixture {
protected:
    /// A 2 x 2 white sprite opaque in its left column ("Left"), right column ("Right") or top
    /// row ("Top"), fully transparent elsewhere.
    engine::Ref<engine::Sprite> half(const std::string& which) {
        engine::RgbaImage art(2, 2);
        for (int x = 0; x < 2; ++x)
            for (int row = 0; row < 2; ++row) {
                const bool opaque = which == "Left" ? x == 0 : which == "Right" ? x == 1 : row == 0;
                art.setPixel(x, row, {255, 255, 255, static_cast<std::uint8_t>(opaque ? 255 : 0)});
            }
        const auto folder = root_.path() / "masks";
        std::filesystem::create_directories(folder);
        std::string error;
        EXPECT_TRUE(engine::writePng(art, folder / (which + ".png"), error)) << error;
        if (!assets_) assets_ = std::make_unique<engine::AssetFolder>(folder);
        auto sprite = assets_->loadAsset<engine::Sprite>(which, {".png"});
        EXPECT_TRUE(sprite) << which;
        return sprite;
    }

    /// A sprite mask image under `parent` showing `sprite`.
    engine::Image& spriteMask(engine::SceneObject& parent, float x, float y, float w, float h,
                              const std::string& sprite, Color color, bool shown) {
        auto& mask = image(parent, x, y, w, h, color, sprite.c_str());
        mask.setSprite(half(sprite));
        mask.sceneObject().addComponent<engine::Mask>()->showMaskGraphic = shown;
        return mask;
    }

    std::unique_ptr<engine::AssetFolder> assets_;

    /// On `canvas`: a rect mask over x 20..100, y 20..80 with a red child over x 60..140,
    /// y 30..50 (half outside), and inside it a mask over x 80..180, y 60..95 with a green child
    /// over x 50..150, y 70..90 (showing only x 80..100, y 70..80).
    void buildNestedMasks(engine::Canvas& canvas) {
        auto& outer = rect(canvas.sceneObject(), 20, 20, 80, 60, "Outer");
        outer.addComponent<engine::RectMask>();
        image(outer, 40, 10, 80, 20, Color::red, "Half");
        auto& inner = rect(outer, 60, 40, 100, 35, "Inner");
        inner.addComponent<engine::RectMask>();
        image(inner, -30, 10, 100, 20, Color::green, "Overlap");
    }

    void expectNestedMasks() {
        expectPixels({
            {60, 30, kRed, "the red child's first pixel inside the mask"},
            {99, 49, kRed, "its last pixel inside"},
            {100, 40, kBlack, "the half outside the mask"},
            {139, 49, kBlack, "the red child's last pixel, outside"},
            {80, 70, kGreen, "inside both masks"},
            {99, 79, kGreen, "the overlap's upper-right pixel"},
            {79, 75, kBlack, "left of the inner mask"},
            {100, 75, kBlack, "right of the outer mask"},
            {90, 80, kBlack, "above the outer mask"},
        });
    }
};

TEST_F(MaskDrawingTest, AnOverlayCanvasShowsOnlyWhatIsInsideItsMasks) {
    buildNestedMasks(overlay());
    // Wholly outside: left out, not drawn and clipped.
    auto& outer = *engine::Canvas::activeCanvases().front()->sceneObject().findChild("Outer");
    image(outer, 150, 0, 20, 20, Color::blue, "Gone");
    frame();
    expectNestedMasks();
    EXPECT_TRUE(near(at(175, 25), kBlack));
    EXPECT_EQ(rendering_->renderer().stats().culled, 1);
    EXPECT_EQ(rendering_->renderer().stats().graphics, 2);
}

TEST_F(MaskDrawingTest, ACameraCanvasClipsThroughItsCamera) {
    auto cameraObject = engine::SceneObject::create("Camera");
    cameraObject->transform().setPosition({0, 0, -10});
    auto& camera = *cameraObject->addComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 2;  // the canvas is scaled down to 4 world units high
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = Color::black;
    auto& canvas = overlay();
    canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    buildNestedMasks(canvas);
    frame();
    expectNestedMasks();
}

TEST_F(MaskDrawingTest, ANestedCanvasThatSortsOnItsOwnClipsInItsOwnSpace) {
    auto& nested = rect(overlay().sceneObject(), 50, 10, 100, 80, "Nested");
    nested.addComponent<engine::Canvas>()->overrideSorting = true;
    auto& mask = rect(nested, 10, 10, 40, 40, "Mask");  // x 60..100, y 20..60
    mask.addComponent<engine::RectMask>();
    image(mask, 20, 0, 60, 20, Color::red, "Half");  // x 80..140, y 20..40
    frame();
    EXPECT_TRUE(near(at(80, 20), kRed));
    EXPECT_TRUE(near(at(99, 39), kRed));
    EXPECT_TRUE(near(at(100, 30), kBlack)) << "outside the mask";
    EXPECT_TRUE(near(at(139, 39), kBlack)) << "outside the mask";
}

TEST_F(MaskDrawingTest, AHiddenSpriteMaskGraphicIsNotDrawnAndStillCutsItsChildrenToItsRect) {
    auto& canvas = overlay();
    auto& frameImage = image(canvas.sceneObject(), 20, 20, 60, 60, Color::white, "Frame");
    frameImage.sceneObject().addComponent<engine::Mask>()->showMaskGraphic = false;
    image(frameImage.sceneObject(), 30, 30, 60, 60, Color::blue, "Picture");
    frame();
    EXPECT_TRUE(near(at(30, 30), kBlack)) << "the mask graphic itself";
    EXPECT_TRUE(near(at(60, 60), kBlue));
    EXPECT_TRUE(near(at(79, 79), kBlue));
    EXPECT_TRUE(near(at(80, 60), kBlack)) << "outside the mask's rect";

    frameImage.sceneObject().getComponent<engine::Mask>()->showMaskGraphic = true;
    frame();
    EXPECT_TRUE(near(at(30, 30), Rgba8{255, 255, 255, 255}));
}

TEST_F(MaskDrawingTest, ASpriteMasksTransparentPartHidesItsChildren) {
    auto& canvas = overlay().sceneObject();
    // Over x 20..80, y 20..80: opaque on the left half only, its graphic red.
    auto& frameMask = spriteMask(canvas, 20, 20, 60, 60, "Left", Color::red, true);
    image(frameMask.sceneObject(), 10, 10, 60, 30, Color::blue, "Picture");  // x 30..90, y 30..60
    // The same rect again after it, opaque on the right half: what the first mask raised in the
    // stencil must be back, or its child would show on the left half too.
    auto& again = spriteMask(canvas, 20, 20, 60, 60, "Right", Color::white, false);
    image(again.sceneObject(), 0, 45, 60, 10, Color::green, "Strip");  // x 20..80, y 65..75
    frame();
    expectPixels({
        {25, 25, kRed, "the mask graphic's opaque part"},
        {60, 25, kBlack, "the mask graphic's transparent part"},
        {40, 45, kBlue, "the child over the opaque part"},
        {60, 45, kBlack, "the child over the transparent part, inside the mask's rect"},
        {85, 45, kBlack, "the child outside the mask's rect"},
        {35, 70, kRed, "the second mask's transparent half keeps the first mask's graphic"},
        {65, 70, kGreen, "the second mask's child over its opaque half"},
    });
}

TEST_F(MaskDrawingTest, NestedSpriteMasksShowTheOverlapOfTheirShapes) {
    auto& canvas = overlay().sceneObject();
    auto& outer = spriteMask(canvas, 20, 20, 60, 60, "Left", Color::white, false);
    auto& inner = spriteMask(outer.sceneObject(), 0, 0, 60, 60, "Top", Color::white, false);
    image(inner.sceneObject(), 0, 0, 60, 60, Color::blue, "Deep");
    // After the inner mask, the outer one's level again: the left half shows this child.
    image(outer.sceneObject(), 0, 0, 15, 60, Color::green, "After");  // x 20..35
    frame();
    expectPixels({
        {42, 65, kBlue, "both shapes opaque"},
        {65, 65, kBlack, "the outer shape transparent"},
        {42, 35, kBlack, "the inner shape transparent"},
        {65, 35, kBlack, "both transparent"},
        {27, 65, kGreen, "the outer mask's later child, where the inner shape was"},
        {27, 35, kGreen, "the outer mask's later child, below the inner shape"},
    });
    EXPECT_EQ(rendering_->renderer().stats().graphics, 2);
}

}  // namespace
}  // namespace lframe::test
