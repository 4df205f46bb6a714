// The front's grey UI shader drawn by the host's renderer: DoSetColorGrey turns a graphic's
// colour into its luminance on the picture, and back.
#include <gtest/gtest.h>

#include "engine/host/OffscreenSurface.h"
#include "engine/host/RenderSystem.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "front/UiShaders.h"
#include "support/EngineFixture.h"
#include "tools/LFrameExtension_Render.h"

namespace {

class UiShadersTest : public lframe::test::EngineFixture {};

TEST_F(UiShadersTest, TheGreyLookShowsTheLuminanceOfEveryGreyedGraphic) {
    front::registerUiShaders();
    engine::OffscreenSurface surface(40, 20);
    ASSERT_TRUE(surface.isValid()) << surface.error();
    // The screen has the surface's size, 40 by 20, which the two 20 by 20 squares fill side by
    // side.
    engine::Screen::setSize(40, 20);
    engine::RenderSystem rendering(*engine_, surface);
    // Asks for a picture of each frame, so that lastCapture() below shows the frame just stepped.
    rendering.captureWhen = [](std::int64_t) { return true; };

    auto canvas = engine::SceneObject::create("Canvas");
    canvas->addComponent<engine::Canvas>();
    const auto image = [&](const char* name, float x, engine::Color color) -> engine::Image& {
        auto object = engine::SceneObject::create(name, canvas.get());
        auto& rect = *object->addComponent<engine::RectTransform>();
        // With both anchors on one point the size delta is the full size, and the pivot at (0, 0)
        // puts the square's corner at x: red spans 0 to 20, green 20 to 40.
        rect.setAnchorMin({0, 0});
        rect.setAnchorMax({0, 0});
        rect.setPivot({0, 0});
        rect.setSizeDelta({20, 20});
        rect.setAnchoredPosition({x, 0});
        auto& img = *object->addComponent<engine::Image>();
        img.setColor(color);
        return img;
    };
    auto& red = image("Red", 0, engine::Color::red);
    image("Green", 20, engine::Color::green);
    lframe::LFrameExtension::DoSetColorGrey(&red, true, false);
    step();
    // 0.299 of red's 255; the green one is untouched.
    const engine::Rgba8 grey = rendering.lastCapture().pixel(10, 10);
    // 0.299 * 255 is 76.2; the tolerance leaves room for rounding, while the three channels must
    // agree exactly.
    EXPECT_NEAR(grey.r, 76, 2);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    // The centre of the green square: greying acts on the graphic passed in, not on its neighbours
    // in the canvas.
    EXPECT_EQ(rendering.lastCapture().pixel(30, 10), (engine::Rgba8{0, 255, 0, 255}));

    // With the flag false the next frame must show exact red again, with no trace of the grey.
    lframe::LFrameExtension::DoSetColorGrey(&red, false, false);
    step();
    EXPECT_EQ(rendering.lastCapture().pixel(10, 10), (engine::Rgba8{255, 0, 0, 255}));
}

}  // namespace
