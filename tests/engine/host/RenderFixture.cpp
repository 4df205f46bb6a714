/*
 * Sets up a renderer over the fixture's engine and surface, lays out UI from the lower-left corner
 * and compares captured pixels with expected colours. The builders only change the scene; frame()
 * steps the engine, and at() and expectPixels() then read the capture which that step left. A
 * change to the scene therefore shows in them only after another frame().
 */
#include "RenderFixture.h"

#include <cstdlib>

#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace lframe::test {

RenderFixture::RenderFixture() {
    // The screen takes the surface's size, so layout and captured pixels share one 200 x 100 grid.
    engine::Screen::setSize(kWidth, kHeight);
    rendering_ = std::make_unique<engine::RenderSystem>(*engine_, surface_);
    // Every frame is captured, so lastCapture() belongs to the latest step.
    rendering_->captureWhen = [](std::int64_t) { return true; };
}

RenderFixture::~RenderFixture() {
    // The renderer was built on the engine and the surface, so it goes before both.
    rendering_.reset();
}

engine::Canvas& RenderFixture::overlay(int sortingOrder, const char* name) {
    auto object = engine::SceneObject::create(name);
    auto& canvas = *object->addComponent<engine::Canvas>();
    canvas.setSortingOrder(sortingOrder);
    return canvas;
}

engine::SceneObject& RenderFixture::rect(engine::SceneObject& parent, float x, float y, float w,
                                         float h, const char* name) {
    auto object = engine::SceneObject::create(name, &parent);
    auto& rect = *object->addComponent<engine::RectTransform>();
    // With both anchors and the pivot at the lower-left corner, the size delta is the size itself:
    // x = 10 and w = 40 cover columns 10 to 49.
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({0, 0});
    rect.setPivot({0, 0});
    rect.setSizeDelta({w, h});
    rect.setAnchoredPosition({x, y});
    return *object;
}

engine::Image& RenderFixture::image(engine::SceneObject& parent, float x, float y, float w, float h,
                                    engine::Color color, const char* name) {
    auto& image = *rect(parent, x, y, w, h, name).addComponent<engine::Image>();
    image.setColor(color);
    return image;
}

engine::SceneObject& RenderFixture::panel(engine::SceneObject& parent, const char* name) {
    auto object = engine::SceneObject::create(name, &parent);
    auto& rect = *object->addComponent<engine::RectTransform>();
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 1});
    rect.setSizeDelta({0, 0});
    return *object;
}

const engine::RgbaImage& RenderFixture::frame() {
    step();
    return rendering_->lastCapture();
}

engine::Rgba8 RenderFixture::at(int x, int yUp) const {
    // The capture counts rows from the top: yUp 0 reads row 99.
    return rendering_->lastCapture().pixel(x, kHeight - 1 - yUp);
}

void RenderFixture::expectPixels(std::initializer_list<PixelCase> cases) const {
    for (const PixelCase& c : cases) EXPECT_TRUE(near(at(c.x, c.y), c.expected)) << c.what;
}

::testing::AssertionResult near(engine::Rgba8 actual, engine::Rgba8 expected, int tolerance) {
    const auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
               << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g)
               << ", " << int(expected.b) << ", " << int(expected.a) << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace lframe::test
