// Masks on the picture: a child half outside a rect mask shows only its inside half, nested
// masks show the overlap, camera canvases clip in their own space, and a sprite mask's hidden
// graphic is not drawn while it still cuts its children to its rect.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/host/SceneRenderer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask.h"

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
        struct Case {
            int x, y;
            Rgba8 expected;
            const char* what;
        };
        const Case cases[] = {
            {60, 30, kRed, "the red child's first pixel inside the mask"},
            {99, 49, kRed, "its last pixel inside"},
            {100, 40, kBlack, "the half outside the mask"},
            {139, 49, kBlack, "the red child's last pixel, outside"},
            {80, 70, kGreen, "inside both masks"},
            {99, 79, kGreen, "the overlap's upper-right pixel"},
            {79, 75, kBlack, "left of the inner mask"},
            {100, 75, kBlack, "right of the outer mask"},
            {90, 80, kBlack, "above the outer mask"},
        };
        for (const Case& c : cases) EXPECT_TRUE(near(at(c.x, c.y), c.expected)) << c.what;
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

}  // namespace
