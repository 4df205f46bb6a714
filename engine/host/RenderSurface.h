// What the host draws on: a window's picture or an off-screen one, read back for screenshots.
#pragma once

#include <memory>

#include "engine/text/RgbaImage.h"

namespace engine {

namespace detail {
struct SdlTarget;
}

/// A picture a SceneRenderer draws on: a Window (engine/host/Window.h) or an OffscreenSurface
/// (engine/host/OffscreenSurface.h). Drawing happens into a hidden picture; present() shows it
/// (a window) and starts the next one. readPixels() returns what was drawn since the last
/// present(), so a screenshot is taken after drawing and before presenting (RenderSystem does
/// this).
///
/// Failure: readPixels() on a surface that cannot be read gives an empty image and logs
/// "RenderSurface: cannot read the picture: {0}".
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

    /// The picture's size in pixels.
    [[nodiscard]] int width() const noexcept;
    [[nodiscard]] int height() const noexcept;

    /// The picture drawn since the last present(), rows top to bottom, every pixel opaque (the
    /// screen has no transparency: alpha is 255).
    [[nodiscard]] RgbaImage readPixels() const;
    /// Shows the picture (a window) and starts the next one.
    virtual void present() = 0;

    /// For the renderer.
    [[nodiscard]] detail::SdlTarget& target() const noexcept { return *target_; }

protected:
    RenderSurface();

    std::unique_ptr<detail::SdlTarget> target_;
};

}  // namespace engine
