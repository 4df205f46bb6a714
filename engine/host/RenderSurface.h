// What the host draws on: a window's picture or an off-screen one, read back for screenshots.
#pragma once

#include <memory>

#include "engine/text/RgbaImage.h"

namespace engine {

namespace detail {
struct GpuTarget;
}

/// A picture a SceneRenderer draws on: a Window (engine/host/Window.h) or an OffscreenSurface
/// (engine/host/OffscreenSurface.h). Both hold an OpenGL 3.3 core context and draw into a
/// framebuffer of their own (colour, depth and stencil), so the same passes make the same
/// pixels on both; present() shows the picture (a window copies it to the screen) and starts the
/// next one. readPixels() returns what was drawn since the last present(), so a screenshot is
/// taken after drawing and before presenting (RenderSystem does this).
///
/// Failure: a surface without a context (hasContext() false: no GL to be had) draws nothing,
/// and readPixels() gives an empty image.
///
/// \code
///   engine::OffscreenSurface surface(320, 200);
///   engine::SceneRenderer renderer(surface);
///   renderer.render();
///   engine::RgbaImage shot = surface.readPixels();   // what a window would show
///   surface.present();
/// \endcode
class RenderSurface {
public:
    virtual ~RenderSurface();
    RenderSurface(const RenderSurface&) = delete;
    RenderSurface& operator=(const RenderSurface&) = delete;

    /// The picture's size in pixels (0 × 0 without a context).
    [[nodiscard]] int width() const noexcept;
    [[nodiscard]] int height() const noexcept;
    /// Whether there is a GL context and a picture to draw into.
    [[nodiscard]] bool hasContext() const noexcept;

    /// The picture drawn since the last present(), rows top to bottom, every pixel opaque (the
    /// screen has no transparency: alpha is 255).
    [[nodiscard]] RgbaImage readPixels() const;
    /// Shows the picture (a window) and starts the next one.
    virtual void present() = 0;

    /// For the renderer: the context, made current, and the framebuffer bound; false without
    /// one.
    bool makeCurrent() const;
    [[nodiscard]] detail::GpuTarget& target() const noexcept { return *target_; }

protected:
    RenderSurface();

    std::unique_ptr<detail::GpuTarget> target_;
};

}  // namespace engine
