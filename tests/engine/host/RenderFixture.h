// Drawing tests: an engine on the manual clock drawing every frame on an off-screen picture, and
// helpers that build overlay UI in screen pixels.
#pragma once

#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>

#include "engine/host/OffscreenSurface.h"
#include "engine/host/RenderSystem.h"
#include "engine/math/Color.h"
#include "engine/object/SceneObject.h"
#include "engine/text/RgbaImage.h"
#include "support/EngineFixture.h"

namespace engine {
class Canvas;
class Image;
}  // namespace engine

namespace lframe::test {

/// A pixel a drawing test looks at (x, and y counted up from the bottom), the colour it expects
/// there, and what the pixel shows, for the failure message.
struct PixelCase {
    int x, y;
    engine::Rgba8 expected;
    const char* what;
};

class RenderFixture : public EngineFixture {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;

    RenderFixture();
    ~RenderFixture() override;

    /// A root overlay canvas.
    engine::Canvas& overlay(int sortingOrder = 0, const char* name = "Canvas");
    /// A rect object under `parent` covering screen pixels [x, x + w) × [y, y + h) of the
    /// parent's rect, y up.
    engine::SceneObject& rect(engine::SceneObject& parent, float x, float y, float w, float h,
                              const char* name);
    /// An image under `parent` covering screen pixels [x, x + w) × [y, y + h), y up.
    engine::Image& image(engine::SceneObject& parent, float x, float y, float w, float h,
                         engine::Color color, const char* name = "Image");
    /// A rect object under `parent` stretched over all of it.
    engine::SceneObject& panel(engine::SceneObject& parent, const char* name = "Panel");
    /// Runs one frame and returns what it drew.
    const engine::RgbaImage& frame();
    /// The pixel at column x and row y counted up from the bottom, as screen points count.
    [[nodiscard]] engine::Rgba8 at(int x, int yUp) const;
    /// Expects each case's pixel of the last frame near() its colour.
    void expectPixels(std::initializer_list<PixelCase> cases) const;

    engine::OffscreenSurface surface_{kWidth, kHeight};
    std::unique_ptr<engine::RenderSystem> rendering_;
};

/// Opaque pixels the drawing tests look for.
inline constexpr engine::Rgba8 kBlack{0, 0, 0, 255};
inline constexpr engine::Rgba8 kRed{255, 0, 0, 255};
inline constexpr engine::Rgba8 kGreen{0, 255, 0, 255};
inline constexpr engine::Rgba8 kBlue{0, 0, 255, 255};
inline constexpr engine::Rgba8 kWhite{255, 255, 255, 255};

/// Each channel within `tolerance` of the expected one.
::testing::AssertionResult near(engine::Rgba8 actual, engine::Rgba8 expected, int tolerance = 2);

}  // namespace lframe::test
