// EGL's surfaceless contexts and the framebuffer of every picture.
#include "engine/host/detail/GlContext.h"

#include <dlfcn.h>
#include <link.h>

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <string_view>
#include <vector>

namespace engine::detail {
namespace {

/// The process's EGL display on the surfaceless platform, found once, and initialised while
/// contexts of it live: when the last one goes, EGL lets go of Mesa's threads and caches (a
/// process that drew ends without threads of it still running).
struct HeadlessDisplay {
    // Stays EGL_NO_DISPLAY when the constructor fails; acquire() then refuses each time and
    // `error` keeps the first reason.
    EGLDisplay display = EGL_NO_DISPLAY;
    std::string error;
    int contexts = 0;
    // Starts true because the constructor itself initialises the display; acquire() looks at
    // `display` first, so the value does not matter when that failed.
    bool initialised = true;

    /// Before a context is made: the display initialised.
    bool acquire() {
        if (display == EGL_NO_DISPLAY) return false;
        EGLint major = 0;
        EGLint minor = 0;
        if (!initialised && eglInitialize(display, &major, &minor) != EGL_TRUE) {
            error = "EGL cannot start its surfaceless display (error " +
                    std::to_string(eglGetError()) + ")";
            return false;
        }
        initialised = true;
        // Counted only on success, so release() may be called only after an acquire() that
        // returned true.
        ++contexts;
        return true;
    }
    /// After a context is destroyed (or could not be made).
    void release() {
        // With two contexts alive the first release leaves 1 and returns; the second reaches 0 and
        // terminates the display.
        if (--contexts > 0) return;
        eglTerminate(display);
        // The display handle stays valid after eglTerminate, so the next acquire() can initialise
        // the same one again.
        initialised = false;
    }

    HeadlessDisplay() {
        // epoxy ends the process when it cannot open libEGL: ask first.
        if (dlopen("libEGL.so.1", RTLD_NOW | RTLD_GLOBAL) == nullptr) {
            error = "libEGL.so.1 cannot be opened";
            return;
        }
        // Asked with EGL_NO_DISPLAY, EGL lists its client extensions, which are known before a
        // display exists.
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base") ||
            !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
            error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
            return;
        }
        EGLDisplay d =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0;
        EGLint minor = 0;
        if (d == EGL_NO_DISPLAY || eglInitialize(d, &major, &minor) != EGL_TRUE) {
            error = "EGL cannot start its surfaceless display (error " +
                    std::to_string(eglGetError()) + ")";
            return;
        }
        // Stored only once initialisation has succeeded, so a display that is set was usable.
        display = d;
        keepGlDriverLoaded();
    }
};

}  // namespace

void keepGlDriverLoaded() {
    // Walks the loaded libraries and opens the driver once more with RTLD_NODELETE. RTLD_NOLOAD
    // makes that mark a library already in memory and never load one, and the handle can be
    // dropped because the mark outlasts it.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.ends_with("_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero tells dl_iterate_phdr to go on to the next library.
            return 0;
        },
        nullptr);
}

namespace {

// Built on the first call, which is when libEGL is opened; a failure is remembered and not tried
// again.
HeadlessDisplay& headlessDisplay() {
    static HeadlessDisplay display;
    return display;
}

// The context made current last through makeCurrent(); main thread only.
GlContext* current = nullptr;

// Owns one EGL context and one count of the shared display. It has no surface, so drawing goes to
// framebuffer objects.
class EglContext final : public GlContext {
public:
    EglContext(EGLDisplay display, EGLContext context) : display_(display), context_(context) {}
    ~EglContext() override {
        // The order matters: the context is let go, then destroyed, and the display's count is
        // given back last, since that may terminate the display. forget() calls the virtual
        // release(), so it has to run here and not in the base destructor, where this class's part
        // is already gone.
        forget();
        eglDestroyContext(display_, context_);
        headlessDisplay().release();
    }

protected:
    bool acquire() override {
        return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
    }
    void release() override {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }

private:
    EGLDisplay display_;
    EGLContext context_;
};

}  // namespace

GlContext::~GlContext() = default;

// Switches contexts by releasing the old one through its own class before acquiring this one. When
// acquire() fails nothing is current, and `current` is null to match.
bool GlContext::makeCurrent() {
    if (current == this) return true;
    if (current != nullptr) current->release();
    current = nullptr;
    if (!acquire()) return false;
    current = this;
    return true;
}

void releaseCurrentGlContext() noexcept {
    if (current != nullptr) current->forgetCurrent();
}

void GlContext::forget() noexcept {
    if (current != this) return;
    release();
    current = nullptr;
}

// After d.acquire() succeeds, each failure has to give the count back: by d.release() until the
// EglContext exists, by its destructor from then on.
std::unique_ptr<GlContext> makeHeadlessContext(std::string& error) {
    HeadlessDisplay& d = headlessDisplay();
    if (!d.acquire()) {
        error = d.error;
        return nullptr;
    }
    // EGL's default API is OpenGL ES, so desktop OpenGL has to be bound before eglCreateContext.
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
        error = "EGL offers no desktop OpenGL";
        d.release();
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext context = eglCreateContext(d.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        error = "EGL cannot make an OpenGL 3.3 core context (error " +
                std::to_string(eglGetError()) + ")";
        d.release();
        return nullptr;
    }
    auto out = std::make_unique<EglContext>(d.display, context);
    // On failure `out` destroys the context and returns the display's count, so d.release() here
    // would count twice.
    if (!out->makeCurrent()) {
        error = "EGL cannot make its context current";
        return nullptr;
    }
    return out;
}

void finishDrawing() {
    glFinish();
}

std::string glRendererName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name != nullptr ? name : "?";
}

// Frees no GL objects: release() does that, while the context is current.
GlFramebuffer::~GlFramebuffer() = default;

void GlFramebuffer::release() noexcept {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (color_ != 0) glDeleteRenderbuffers(1, &color_);
    if (depthStencil_ != 0) glDeleteRenderbuffers(1, &depthStencil_);
    // Zeroed names make a second release() do nothing and tell read() and blitToScreen() that
    // there is no picture.
    framebuffer_ = color_ = depthStencil_ = 0;
    width_ = height_ = 0;
}

// The old buffers go before the new size is checked, so after a failure there is no picture at
// all: id() is 0. Asking for the present size returns early and keeps what is drawn.
bool GlFramebuffer::resize(int width, int height, std::string& error) {
    if (framebuffer_ != 0 && width == width_ && height == height_) return true;
    release();
    if (width <= 0 || height <= 0) {
        error = "size below 1";
        return false;
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    if (width > largest || height > largest) {
        error = "larger than the " + std::to_string(largest) + " pixels OpenGL allows";
        return false;
    }
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthStencil_);
    // Storage that could not be allocated shows up as a GL error, so both checks are needed.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE ||
        glGetError() != GL_NO_ERROR) {
        error = "OpenGL cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                " framebuffer";
        release();
        return false;
    }
    width_ = width;
    height_ = height;
    // New storage has undefined contents; the picture starts opaque black.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

RgbaImage GlFramebuffer::read() const {
    if (framebuffer_ == 0) return {};
    RgbaImage image(width_, height_);
    const auto row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // Rows are packed without gaps whatever was set before: at an alignment of 8, a 3-pixel row
    // would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL's rows run up from the bottom; pictures run down. The screen is opaque.
    for (int y = 0; y < height_; ++y) {
        // With a height of 3, picture row 0 comes from GL row 2 and row 2 from GL row 0.
        const std::uint8_t* in = bottomUp.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::uint8_t* out = image.data() + static_cast<std::size_t>(y) * row;
        for (std::size_t i = 0; i < row; i += 4) {
            out[i] = in[i];
            out[i + 1] = in[i + 1];
            out[i + 2] = in[i + 2];
            out[i + 3] = 255;
        }
    }
    return image;
}

void GlFramebuffer::blitToScreen(int width, int height) const {
    if (framebuffer_ == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Scales with the nearest pixel when the target's size differs from the picture's.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Both bindings return to the picture, so later drawing does not land in the window's
    // framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

}  // namespace engine::detail
