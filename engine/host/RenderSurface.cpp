/*
 * Keeps the SDL target that windows and off-screen pictures share, and copies its pixels into an
 * image. Reading relies on the renderer and size that a derived class puts into the target.
 */
#include "engine/host/RenderSurface.h"

#include "engine/host/detail/Sdl.h"
#include "engine/log/Log.h"

namespace engine {

RenderSurface::RenderSurface() : target_(std::make_unique<detail::SdlTarget>()) {}

RenderSurface::~RenderSurface() = default;

int RenderSurface::width() const noexcept {
    return target_->width;
}

int RenderSurface::height() const noexcept {
    return target_->height;
}

RgbaImage RenderSurface::readPixels() const {
    const detail::SdlTarget& t = *target_;
    if (t.renderer == nullptr || t.width <= 0 || t.height <= 0) return {};
    RgbaImage image(t.width, t.height);
    // RGBA32 means the bytes R, G, B, A in memory on either byte order, so alpha is byte 3 of each
    // pixel in the loop below.
    if (SDL_RenderReadPixels(t.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.data(),
                             t.width * 4) != 0) {
        Log::error("RenderSurface: cannot read the picture: {0}", detail::sdlError());
        return {};
    }
    // Blending leaves the destination's alpha slightly below 255 where it mixed; what the screen
    // shows is opaque.
    std::uint8_t* p = image.data();
    const std::size_t count =
        static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height);
    for (std::size_t i = 0; i < count; ++i) p[i * 4 + 3] = 255;
    return image;
}

}  // namespace engine
