// A picture in memory that the scene renderer draws on without a display: headless screenshots.
#pragma once

#include <string>

#include "engine/host/RenderSurface.h"

namespace engine {

/// A width × height picture drawn by OpenGL in a context of EGL on Mesa's surfaceless platform:
/// no display, window system or GPU needed (llvmpipe draws where there is no GPU), so headless
/// runs and tests draw with the same passes as a window. present() ends the picture: it waits
/// until GL has drawn it (nothing is shown); the pixels stay readable until the next drawing. The
/// GL libraries are opened by the first surface made.
///
/// Failure: without a GL context (no EGL, no surfaceless platform, no OpenGL 3.3 core) the
/// surface has size 0 × 0, draws nothing and logs the warning "OffscreenSurface: no OpenGL
/// context, so no pictures: {0}" once per process; a picture that cannot be made (a size below 1
/// or above what GL allows) logs "OffscreenSurface: cannot make a {0}x{1} picture: {2}".
/// isValid() is false in both cases.
///
/// \code
///   engine::OffscreenSurface surface(1280, 720);
///   if (!surface.isValid()) return;                    // the log says why
///   engine::Screen::setSize(surface.width(), surface.height());
///   engine::RenderSystem rendering(engine, surface);   // draws every frame
///   engine.step(1.0 / 60);
///   engine::writePng(rendering.lastCapture(), "frame.png");
/// \endcode
class OffscreenSurface final : public RenderSurface {
public:
    OffscreenSurface(int width, int height);
    ~OffscreenSurface() override;

    [[nodiscard]] bool isValid() const noexcept { return hasContext(); }
    /// Why isValid() is false (empty when it is true).
    [[nodiscard]] const std::string& error() const noexcept { return error_; }
    /// Makes a new picture of the new size (the old one's pixels are dropped).
    void resize(int width, int height);
    void present() override;

private:
    std::string error_;
};

}  // namespace engine
