/*
 * Draws into a memory surface through SDL's software renderer, with the renderer and size
 * published in target_ and the surface kept in impl_. make() fills both or neither, and resize()
 * calls release() before make(), so the object holds at most one picture at a time.
 */
#include "engine/host/OffscreenSurface.h"

#include "engine/host/detail/Sdl.h"
#include "engine/log/Log.h"

namespace engine {

struct OffscreenSurface::Impl {
    SDL_Surface* surface = nullptr;
};

OffscreenSurface::OffscreenSurface(int width, int height) : impl_(std::make_unique<Impl>()) {
    make(width, height);
}

OffscreenSurface::~OffscreenSurface() {
    release();
}

bool OffscreenSurface::isValid() const noexcept {
    return target_->renderer != nullptr;
}

void OffscreenSurface::resize(int width, int height) {
    // An unchanged size returns early, which keeps the pixels and the generation.
    if (isValid() && width == target_->width && height == target_->height) return;
    release();
    make(width, height);
}

void OffscreenSurface::present() {
    if (target_->renderer != nullptr) SDL_RenderPresent(target_->renderer);
}

void OffscreenSurface::make(int width, int height) {
    // Raised before anything can fail, so the number changes on a failed make too.
    ++target_->generation;
    // The software renderer on a plain surface needs no SDL subsystem at all.
    SDL_Surface* surface =
        width > 0 && height > 0
            ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)
            : nullptr;
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        Log::error("OffscreenSurface: cannot make a {0}x{1} picture: {2}", width, height,
                   width > 0 && height > 0 ? detail::sdlError() : std::string("size below 1"));
        if (surface != nullptr) SDL_FreeSurface(surface);
        return;
    }
    impl_->surface = surface;
    target_->renderer = renderer;
    target_->width = width;
    target_->height = height;
}

void OffscreenSurface::release() noexcept {
    // The renderer goes first because it draws on the surface; the other order would leave it
    // pointing at freed memory.
    if (target_->renderer != nullptr) SDL_DestroyRenderer(target_->renderer);
    if (impl_->surface != nullptr) SDL_FreeSurface(impl_->surface);
    impl_->surface = nullptr;
    target_->renderer = nullptr;
    target_->width = 0;
    target_->height = 0;
}

}  // namespace engine
