// The desktop window: the picture the scene renderer draws, and the input it receives.
#pragma once

#include <memory>
#include <string>

#include "engine/host/RenderSurface.h"
#include "engine/input/InputFeed.h"

namespace engine {

struct WindowOptions {
    std::string title = "thistle";
    /// The window's size in pixels (values below 1 count as 1).
    int width = 1280;
    int height = 720;
    bool resizable = true;
    /// Wait for the display's refresh when showing a picture.
    bool vsync = false;
};

/// A window on the desktop (SDL2) with an OpenGL 3.3 core context (through EGL on X11, so that
/// a program can hold windows and off-screen pictures at once): a RenderSurface for the scene
/// renderer (drawn into its own framebuffer, copied to the window by present(), so it shows
/// what an OffscreenSurface of its size draws) and an InputFeed that
/// turns the window's events into the engine's input in phase Input of every frame
/// (InputSystem::addFeed):
/// - mouse buttons, moves and the wheel; positions are the centre of the pixel under the
///   pointer in screen points (origin at the lower-left corner, y up), so a click hits what is
///   drawn on that pixel. The input system also makes the left button the first touch; SDL's
///   own mouse-from-touch and touch-from-mouse events are switched off so that nothing arrives
///   twice;
/// - touches (finger ids from 1 in the order fingers go down; 0 is the mouse's touch);
/// - keys (KeyCode; key repeats are not new presses) and typed text (UTF-8, what the keyboard
///   layout or input method produced), which the selected input field takes;
/// - resizing sets engine::Screen's size (what canvas scalers scale for) and the picture's;
/// - the close button, like SIGTERM, asks the app to quit (Application::quit()).
/// Opening sets engine::Screen to the window's size. SDL's video stays up for the rest of the
/// process once a window was opened (closing it unloads libraries whose threads may still run).
///
/// Failure: open() gives nullptr with the reason in `error` when there is no display or the
/// window or its OpenGL 3.3 core context cannot be made; nothing is logged: the host decides
/// (thistle runs headless then).
///
/// \code
///   std::string error;
///   auto window = engine::Window::open({.title = "My game", .width = 960, .height = 540}, error);
///   if (!window) return runHeadless(error);
///   engine.input().addFeed(*window);
///   engine::RenderSystem rendering(engine, *window);
///   engine.runUntilQuit();                  // until the close button
///   engine.input().removeFeed(*window);
/// \endcode
class Window final : public RenderSurface, public InputFeed {
public:
    [[nodiscard]] static std::unique_ptr<Window> open(const WindowOptions& options,
                                                      std::string& error);
    ~Window() override;

    void present() override;
    /// Takes the window's pending events (SDL's event queue) into the input system.
    void feed(InputSystem& input) override;

    /// Asks the window system for a new size; the change arrives as a resize event.
    void setSize(int width, int height);
    /// The window's size in screen points.
    [[nodiscard]] int windowWidth() const noexcept;
    [[nodiscard]] int windowHeight() const noexcept;
    /// The OpenGL renderer's name ("llvmpipe (LLVM 15.0.6, 256 bits)", a GPU's).
    [[nodiscard]] const std::string& rendererName() const noexcept;
    /// SDL's id of the window, which its events carry.
    [[nodiscard]] unsigned id() const noexcept;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    void resized();
    [[nodiscard]] int fingerFor(long long sdlFinger, bool begin);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
