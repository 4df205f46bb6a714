#include "engine/host/Window.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "engine/host/detail/GlContext.h"
#include "engine/host/detail/Sdl.h"
#include "engine/host/detail/SdlKeys.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {

/// The window's context, made by SDL (GLX or EGL, as SDL's video driver does it).
class SdlGlContext final : public detail::GlContext {
public:
    SdlGlContext(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
    ~SdlGlContext() override {
        forget();
        SDL_GL_DeleteContext(context_);
    }

protected:
    bool acquire() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
    void release() override { SDL_GL_MakeCurrent(window_, nullptr); }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

}  // namespace

struct Window::Impl {
    // Declared first so that SDL stays up until the window and its context are gone.
    detail::SdlSubsystems video{SDL_INIT_VIDEO};
    SDL_Window* window = nullptr;
    std::string rendererName;
    int width = 0;
    int height = 0;
    // SDL's finger ids to ours, and the ids in use.
    std::map<long long, int> fingers;

    ~Impl() {
        if (window != nullptr) SDL_DestroyWindow(window);
    }
};

namespace {

std::optional<MouseButton> buttonOf(Uint8 button) noexcept {
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    // The host keeps its own SIGINT/SIGTERM handling; the engine makes touches from the mouse
    // itself, so SDL must not make either from the other.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The window's context comes from EGL, as off-screen pictures' do: with Mesa's GL dispatch a
    // GLX context and an EGL one in one process trip over each other (X's BadAccess on the next
    // glXMakeCurrent), and a program may hold both. A value in the environment is the user's.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT);
    // Without a display SDL would fall back to drivers that draw nowhere (EGL off-screen): that
    // is no window. A driver named in SDL_VIDEODRIVER is the user's choice.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        error = "no display: DISPLAY and WAYLAND_DISPLAY are not set";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (!impl->video.ok()) {
        error = "no display: " + impl->video.error();
        return nullptr;
    }
    const int width = std::max(options.width, 1);
    const int height = std::max(options.height, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The picture is drawn in a framebuffer of our own: the window's needs no depth or stencil.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (impl->window == nullptr) {
        error = "cannot open the window: " + detail::sdlError();
        return nullptr;
    }
    // SDL makes its new context current: nothing else may be then.
    detail::releaseCurrentGlContext();
    SDL_GLContext context = SDL_GL_CreateContext(impl->window);
    if (context == nullptr) {
        error = "cannot make the window's OpenGL 3.3 core context: " + detail::sdlError();
        return nullptr;
    }
    auto gl = std::make_unique<SdlGlContext>(impl->window, context);
    if (!gl->makeCurrent()) {
        error = "cannot make the window's OpenGL context current: " + detail::sdlError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    detail::keepGlDriverLoaded();
    impl->rendererName = detail::glRendererName();
    SDL_StartTextInput();
    auto window = std::unique_ptr<Window>(new Window(std::move(impl)));
    window->target_->context = std::move(gl);
    window->target_->generation = 1;
    window->resized();
    if (!window->hasContext()) {
        error = "cannot make the window's picture";
        return nullptr;
    }
    return window;
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() {
    if (target_->context && target_->context->makeCurrent()) target_->framebuffer.release();
    target_->context.reset();
}

void Window::present() {
    if (!makeCurrent()) return;
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    target_->framebuffer.blitToScreen(w, h);
    SDL_GL_SwapWindow(impl_->window);
}

void Window::resized() {
    SDL_GetWindowSize(impl_->window, &impl_->width, &impl_->height);
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    if (w <= 0 || h <= 0) {
        w = impl_->width;
        h = impl_->height;
    }
    if (target_->context && target_->context->makeCurrent()) {
        std::string error;
        if (!target_->framebuffer.resize(w, h, error))
            Log::error("Window: cannot make a {0}x{1} picture: {2}", w, h, error);
    }
    Screen::setSize(impl_->width, impl_->height);
}

// Only asks SDL: the stored sizes and Screen change when feed() meets the size-changed event.
void Window::setSize(int width, int height) {
    SDL_SetWindowSize(impl_->window, std::max(width, 1), std::max(height, 1));
}

int Window::windowWidth() const noexcept {
    return impl_->width;
}

int Window::windowHeight() const noexcept {
    return impl_->height;
}

const std::string& Window::rendererName() const noexcept {
    return impl_->rendererName;
}

unsigned Window::id() const noexcept {
    return SDL_GetWindowID(impl_->window);
}

// Gives a new finger the lowest free number from 1 up: with 1 and 2 down, lifting 1 makes the next
// finger 1 again, not 3. An unknown finger without `begin` gives -1, which feed() ignores.
int Window::fingerFor(long long sdlFinger, bool begin) {
    auto it = impl_->fingers.find(sdlFinger);
    if (it != impl_->fingers.end()) return it->second;
    if (!begin) return -1;
    int id = 1;
    while (std::any_of(impl_->fingers.begin(), impl_->fingers.end(),
                       [id](const auto& f) { return f.second == id; }))
        ++id;
    impl_->fingers.emplace(sdlFinger, id);
    return id;
}

void Window::feed(InputSystem& input) {
    const auto h = static_cast<float>(impl_->height);
    // The centre of the pixel under the pointer, y up.
    const auto point = [h](int x, int y) {
        // With height 200, the top pixel (10, 0) gives (10.5, 199.5), and the bottom row, y 199,
        // gives 0.5.
        return glm::vec2(static_cast<float>(x) + 0.5f, h - static_cast<float>(y) - 0.5f);
    };
    const auto touchPoint = [this, h](float x, float y) {
        // SDL gives finger positions as fractions of the window: at 320x200, (0.5, 0.25) becomes
        // (160, 150).
        return glm::vec2(x * static_cast<float>(impl_->width), h - y * h);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT: Application::quit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != id()) break;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized();
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) Application::quit();
                break;
            case SDL_MOUSEMOTION:
                // Mouse events that SDL derives from touches are dropped, as the finger cases
                // below already report the contact.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.moveMouse(point(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const auto button = buttonOf(e.button.button);
                if (!button) break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    input.pressMouse(point(e.button.x, e.button.y), *button);
                else
                    input.releaseMouse(point(e.button.x, e.button.y), *button);
                break;
            }
            case SDL_MOUSEWHEEL: {
                // Flipped means the reported values are reversed; negating them turns them back,
                // so a y of 1 becomes -1.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.scroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Repeats are dropped so that a held key is one press; its repeated characters
                // still arrive as text input.
                if (e.key.repeat != 0) break;
                const KeyCode key = detail::keyCodeOf(e.key.keysym.sym);
                if (key == KeyCode::None) break;
                if (e.type == SDL_KEYDOWN)
                    input.pressKey(key);
                else
                    input.releaseKey(key);
                break;
            }
            case SDL_TEXTINPUT: input.typeText(e.text.text); break;
            case SDL_FINGERDOWN:
                input.beginTouch(fingerFor(e.tfinger.fingerId, true),
                                 touchPoint(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                // A finger that was not seen going down has no number, so its motion is dropped.
                if (const int f = fingerFor(e.tfinger.fingerId, false); f > 0)
                    input.moveTouch(f, touchPoint(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (const int f = fingerFor(e.tfinger.fingerId, false); f > 0) {
                    input.endTouch(f, touchPoint(e.tfinger.x, e.tfinger.y));
                    // Forgotten only after the touch has ended, which frees its number for the
                    // next finger.
                    impl_->fingers.erase(e.tfinger.fingerId);
                }
                break;
            default: break;
        }
    }
}

}  // namespace engine
