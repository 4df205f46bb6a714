// A picture in memory that the scene renderer draws on without a display: headless screenshots.
#pragma once

#include "engine/host/RenderSurface.h"

namespace engine {

/// A width × height picture in memory, drawn with SDL's software renderer on an SDL surface:
/// no display, window system or GPU needed, so headless runs and tests draw exactly what a
/// window with the software renderer shows. present() only ends the picture (nothing is shown);
/// the pixels stay readable until the next drawing.
///
/// Failure: a surface that cannot be made (out of memory, a size below 1) has size 0 × 0, draws
/// nothing and logs "OffscreenSurface: cannot make a {0}x{1} picture: {2}"; isValid() is false.
///
/// \code
///   engine::OffscreenSurface surface(1280, 720);
///   engine::Screen::setSize(surface.width(), surface.height());
///   engine::RenderSystem rendering(engine, surface);   // draws every frame
///   engine.step(1.0 / 60);
///   engine::writePng(rendering.lastCapture(), "frame.png");
/// \endcode
class OffscreenSurface final : public RenderSurface {
public:
    OffscreenSurface(int width, int height);
    ~OffscreenSurface() override;

    [[nodiscard]] bool isValid() const noexcept;
    /// Makes a new picture of the new size (the old one's pixels are dropped).
    void resize(int width, int height);
    void present() override;

private:
    void make(int width, int height);
    void release() noexcept;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
