/*
 * Opens an SDL window with its renderer, keeps the picture size and the engine's screen size in
 * step with it, and turns SDL events into engine input. open() builds the parts one by one and
 * then makes the Window, whose target borrows the renderer that Impl owns. After that feed()
 * drains the event queue, calling resized() when the size changes, and present() shows what was
 * drawn. Input and Screen use the window size, drawing uses the renderer's output size.
 */
#include "engine/host/Window.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "engine/host/detail/Sdl.h"
#include "engine/host/detail/SdlKeys.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace engine {

struct Window::Impl {
    // Declared first so that SDL stays up until the window and renderer are gone.
    detail::SdlSubsystems video{SDL_INIT_VIDEO};
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string rendererName;
    int width = 0;
    int height = 0;
    // SDL's finger ids to ours, and the ids in use.
    std::map<long long, int> fingers;

    // The renderer goes before the window it draws to. Either may be null, since open() drops a
    // half-built Impl when a step fails.
    ~Impl() {
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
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

// Returns null with the reason in `error` at the first step that fails; Impl releases what was
// already made. The hints come first because SDL reads some of them while it starts up.
std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    // The host keeps its own SIGINT/SIGTERM handling; the engine makes touches from the mouse
    // itself, so SDL must not make either from the other.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // SDL would show a software-drawn window through a texture of a hardware renderer, which
    // maps the system's OpenGL (with Mesa, LLVM: some 60 MiB); the window's own framebuffer
    // shows the same pixels without it. A value in the environment is the user's choice.
    if (options.softwareRenderer)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // Without a display SDL would fall back to drivers that draw nowhere (EGL off-screen): that
    // is no window. A driver named in SDL_VIDEODRIVER is the user's choice.
    const auto set = [](const char* name) {
        // A variable set to an empty string counts as not set.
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
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (impl->window == nullptr) {
        error = "cannot open the window: " + detail::sdlError();
        return nullptr;
    }
    impl->renderer =
        SDL_CreateRenderer(impl->window, -1, options.softwareRenderer ? SDL_RENDERER_SOFTWARE : 0);
    if (impl->renderer == nullptr) {
        error = "cannot make the window's renderer: " + detail::sdlError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    // A failure here is not fatal: the name stays empty and the window still opens.
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0 && info.name != nullptr)
        impl->rendererName = info.name;
    // SDL sends SDL_TEXTINPUT events only while text input is on, and feed() takes typed text from
    // them.
    SDL_StartTextInput();
    auto window = std::unique_ptr<Window>(new Window(std::move(impl)));
    // Fills in the sizes, which the constructor does not set, before the caller can draw.
    window->resized();
    return window;
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    target_->renderer = impl_->renderer;
    target_->generation = 1;
}

// Impl destroys the renderer before the base class's target goes, so the borrowed pointer is
// cleared first and never dangles.
Window::~Window() {
    target_->renderer = nullptr;
}

void Window::present() {
    SDL_RenderPresent(impl_->renderer);
}

// Reads the window size, in the units of SDL's mouse positions, and the output size in the
// renderer's pixels; the two can differ on dense displays. When the output size cannot be read,
// the window size is used for both.
void Window::resized() {
    SDL_GetWindowSize(impl_->window, &impl_->width, &impl_->height);
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(impl_->renderer, &w, &h) != 0) {
        w = impl_->width;
        h = impl_->height;
    }
    target_->width = w;
    target_->height = h;
    // Screen takes the window size, not the output size, to agree with the points feed() makes.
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
