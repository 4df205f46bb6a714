// Internal: OpenGL contexts the renderer draws in, and the framebuffer every picture is drawn
// into. Nothing outside engine/host includes this header; no GL header is included here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/text/RgbaImage.h"

namespace engine::detail {

/// An OpenGL 3.3 core context. Contexts of different kinds (EGL's, a window's GLX one) may live
/// side by side in one process; only one is current at a time, and making one current first
/// lets go of the other, which the GL dispatch would otherwise leave half-current.
class GlContext {
public:
    GlContext() = default;
    virtual ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    /// Makes the context current on this (the main) thread; false when it cannot be.
    bool makeCurrent();

protected:
    virtual bool acquire() = 0;
    virtual void release() = 0;
    /// For destructors: lets go of the context when it is the current one.
    void forget() noexcept;

private:
    friend void releaseCurrentGlContext() noexcept;
    void forgetCurrent() noexcept { forget(); }
};

/// Lets go of the current context, if any (before a library makes a context current itself).
void releaseCurrentGlContext() noexcept;

/// A context of EGL on Mesa's surfaceless platform: no display, window system or GPU needed
/// (llvmpipe draws). nullptr with `error` set when EGL, the platform or a 3.3 core context is
/// not to be had. The libraries are opened by the first call.
[[nodiscard]] std::unique_ptr<GlContext> makeHeadlessContext(std::string& error);

/// Keeps the GL driver that EGL loaded (Mesa's *_dri.so) mapped for the rest of the process, as
/// SDL's video stays up: unloaded when a display is terminated or at exit, it would leave the
/// state it keeps for the process behind as leaks (and load again for the next display).
void keepGlDriverLoaded();

/// Waits until the current context has drawn everything it was given (glFinish).
void finishDrawing();

/// The current context's GL_RENDERER ("llvmpipe (LLVM 15.0.6, 256 bits)").
[[nodiscard]] std::string glRendererName();

/// The picture a surface draws into: colour (RGBA8) with a depth and stencil buffer
/// (24 + 8 bits), in its context. Windows blit it to their own framebuffer when they show it.
class GlFramebuffer {
public:
    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    /// (Re)makes the buffers at width × height in the current context; false with `error`.
    bool resize(int width, int height, std::string& error);
    /// Frees the buffers (the context must be current).
    void release() noexcept;
    [[nodiscard]] unsigned id() const noexcept { return framebuffer_; }
    [[nodiscard]] int width() const noexcept { return width_; }
    [[nodiscard]] int height() const noexcept { return height_; }
    /// The picture, rows top to bottom, alpha 255.
    [[nodiscard]] RgbaImage read() const;
    /// Copies the picture to the context's own framebuffer (a window's), `width` × `height`.
    void blitToScreen(int width, int height) const;

private:
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depthStencil_ = 0;
    int width_ = 0;
    int height_ = 0;
};

/// What a RenderSurface gives its renderer: a context and the framebuffer in it. `generation`
/// goes up whenever the context is replaced, so that GL objects made in the old one are dropped.
struct GpuTarget {
    std::unique_ptr<GlContext> context;
    GlFramebuffer framebuffer;
    std::uint64_t generation = 0;

    [[nodiscard]] bool usable() const noexcept { return context && framebuffer.id() != 0; }
    [[nodiscard]] int width() const noexcept { return framebuffer.width(); }
    [[nodiscard]] int height() const noexcept { return framebuffer.height(); }
};

}  // namespace engine::detail
