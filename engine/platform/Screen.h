// The size of the screen the game draws on, in pixels.
#pragma once

namespace engine {

/// The screen's size in pixels: set by the host when its window opens or is resized, and by tests
/// that lay out UI for a given screen. Until something sets it, the screen is 1280 x 720 (what a
/// headless run lays out for); destroying the engine goes back to that size, so the next engine
/// of the process starts on the default screen. Main thread.
///
/// \code
///   engine::Screen::setSize(1080, 1920);                 // a phone held upright
///   float aspect = float(engine::Screen::width()) / float(engine::Screen::height());
/// \endcode
class Screen {
public:
    /// The screen's width in pixels (at least 1).
    [[nodiscard]] static int width() noexcept;
    /// The screen's height in pixels (at least 1).
    [[nodiscard]] static int height() noexcept;
    /// Sizes below 1 are stored as 1, so that ratios of the size never divide by zero.
    static void setSize(int width, int height) noexcept;

    /// The width until something sets one, and again after an engine is destroyed.
    static constexpr int kDefaultWidth = 1280;
    /// The height until something sets one, and again after an engine is destroyed.
    static constexpr int kDefaultHeight = 720;
};

}  // namespace engine
