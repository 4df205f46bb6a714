// What the host shows and plays: the window (or an off-screen picture), the sound device and the
// screenshots the command line asks for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "HostOptions.h"
#include "engine/host/AudioDevice.h"
#include "engine/host/OffscreenSurface.h"
#include "engine/host/RenderSystem.h"
#include "engine/host/Window.h"

namespace engine {
class Engine;
}

namespace thistle {

/// Opens the window unless the run is headless (asked for, or no display), saying which on
/// stdout (unless --quiet); headless runs that take screenshots draw on an off-screen picture of
/// the same size. Real-time runs in a window play the mix on the sound device when there is one,
/// and say once that they run without sound when there is none; simulated runs (--frames,
/// --seconds) go faster than real time and are not heard.
class Display {
public:
    Display(engine::Engine& engine, const HostOptions& options, std::int64_t lastFrame);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    [[nodiscard]] bool hasWindow() const noexcept { return window_ != nullptr; }
    /// False once a screenshot could not be written, or when screenshots were asked for and
    /// cannot be drawn (no window and no OpenGL context); the reason went to stderr.
    [[nodiscard]] bool screenshotsOk() const noexcept { return screenshotsOk_; }

private:
    void openWindow(const HostOptions& options);
    void capture(const engine::RgbaImage& picture, std::int64_t frame);
    /// A status line on stdout, "<program>: <status>", unless the run is quiet.
    void say(const std::string& status) const;

    engine::Engine& engine_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::OffscreenSurface> offscreen_;
    std::unique_ptr<engine::RenderSystem> rendering_;
    std::unique_ptr<engine::AudioDevice> sound_;
    std::optional<std::filesystem::path> screenshot_;
    std::int64_t every_ = 0;
    std::filesystem::path everyDir_;
    std::int64_t lastFrame_ = 0;
    bool screenshotsOk_ = true;
    bool quiet_ = false;
};

}  // namespace thistle
