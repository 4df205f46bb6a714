#include "engine/host/OffscreenSurface.h"

#include "engine/host/detail/GlContext.h"
#include "engine/log/Log.h"

namespace engine {

OffscreenSurface::OffscreenSurface(int width, int height) {
    target_->context = detail::makeHeadlessContext(error_);
    if (!target_->context) {
        static bool warned = false;
        if (!warned)
            Log::warning("OffscreenSurface: no OpenGL context, so no pictures: {0}", error_);
        warned = true;
        return;
    }
    target_->generation = 1;
    resize(width, height);
}

OffscreenSurface::~OffscreenSurface() {
    if (target_->context && target_->context->makeCurrent()) target_->framebuffer.release();
}

void OffscreenSurface::resize(int width, int height) {
    if (!target_->context || !target_->context->makeCurrent()) return;
    error_.clear();
    if (!target_->framebuffer.resize(width, height, error_))
        Log::error("OffscreenSurface: cannot make a {0}x{1} picture: {2}", width, height, error_);
}

void OffscreenSurface::present() {
    // Nothing shows an off-screen picture, so nothing would flush GL's queue: without this it
    // would grow by a frame's commands (and their buffers) every frame.
    if (makeCurrent()) detail::finishDrawing();
}

}  // namespace engine
