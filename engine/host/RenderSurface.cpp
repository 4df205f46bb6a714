/*
 * Forwards size, context and read-back requests to the GpuTarget it owns, which the derived
 * surface equips with a context. makeCurrent() checks usable() before it touches the context
 * pointer, and readPixels() relies on that check.
 */
#include "engine/host/RenderSurface.h"

#include "engine/host/detail/GlContext.h"

namespace engine {

RenderSurface::RenderSurface() : target_(std::make_unique<detail::GpuTarget>()) {}

RenderSurface::~RenderSurface() = default;

int RenderSurface::width() const noexcept {
    return target_->width();
}

int RenderSurface::height() const noexcept {
    return target_->height();
}

bool RenderSurface::hasContext() const noexcept {
    return target_->usable();
}

bool RenderSurface::makeCurrent() const {
    return target_->usable() && target_->context->makeCurrent();
}

RgbaImage RenderSurface::readPixels() const {
    if (!makeCurrent()) return {};
    return target_->framebuffer.read();
}

}  // namespace engine
