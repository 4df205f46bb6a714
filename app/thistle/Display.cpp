#include "Display.h"

#include <cstdio>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/host/PngFile.h"
#include "engine/input/InputSystem.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/audio/AudioSystem.h"
#include "engine/platform/Screen.h"

namespace thistle {

Display::Display(engine::Engine& engine, const HostOptions& options, std::int64_t lastFrame)
    : engine_(engine),
      screenshot_(options.screenshot),
      every_(options.screenshotEvery),
      everyDir_(options.screenshotDir),
      lastFrame_(lastFrame),
      quiet_(options.quiet) {
    if (!options.headless) openWindow(options);
    if (!window_) say("running headless");
    const bool screenshots = screenshot_ || every_ > 0;
    if (!window_ && screenshots) {
        offscreen_ = std::make_unique<engine::OffscreenSurface>(options.width, options.height);
        if (!offscreen_->isValid()) {
            std::fprintf(stderr, "thistle: cannot take screenshots headless: %s\n",
                         offscreen_->error().c_str());
            offscreen_.reset();
            screenshotsOk_ = false;
            return;
        }
        engine::Screen::setSize(options.width, options.height);
    }
    if (every_ > 0) {
        std::error_code ec;
        std::filesystem::create_directories(everyDir_, ec);
    }
    engine::RenderSurface* surface =
        window_ ? static_cast<engine::RenderSurface*>(window_.get()) : offscreen_.get();
    if (surface != nullptr) {
        rendering_ = std::make_unique<engine::RenderSystem>(engine_, *surface);
        if (screenshots) {
            rendering_->captureWhen = [this](std::int64_t frame) {
                return (screenshot_ && frame == lastFrame_) || (every_ > 0 && frame % every_ == 0);
            };
            rendering_->onCapture = [this](const engine::RgbaImage& picture, std::int64_t frame) {
                capture(picture, frame);
            };
        }
    }
    if (window_) engine_.input().addFeed(*window_);
    if (window_ && !options.frames && !options.seconds) {
        auto& audio = engine_.media().audio();
        std::string error;
        sound_ =
            engine::AudioDevice::open(audio.sampleRate(), engine::AudioSystem::channels(), error);
        if (sound_) {
            audio.addOutput(*sound_);
            say("sound on " + sound_->driverName());
        } else {
            say("running without sound (" + error + ")");
        }
    }
}

void Display::say(const std::string& status) const {
    if (quiet_) return;
    std::printf("%s: %s\n", programName().c_str(), status.c_str());
    std::fflush(stdout);
}

// The engine must drop the sound output and the input feed before the members they refer to are
// destroyed. The render system goes while its surface still exists.
Display::~Display() {
    if (sound_) engine_.media().audio().removeOutput(*sound_);
    if (window_) engine_.input().removeFeed(*window_);
    rendering_.reset();
}

void Display::openWindow(const HostOptions& options) {
    std::string error;
    window_ = engine::Window::open({.title = programName(),
                                    .width = options.width,
                                    .height = options.height,
                                    .resizable = true},
                                   error);
    if (window_)
        say(fmt::format("window {}x{} ({} renderer)", window_->windowWidth(),
                        window_->windowHeight(), window_->rendererName()));
    else
        say("no window (" + error + ")");
}

void Display::capture(const engine::RgbaImage& picture, std::int64_t frame) {
    const auto write = [this, &picture](const std::filesystem::path& path) {
        std::string error;
        if (engine::writePng(picture, path, error)) return;
        std::fprintf(stderr, "%s: cannot write the screenshot %s: %s\n", programName().c_str(),
                     path.string().c_str(), error.c_str());
        screenshotsOk_ = false;
    };
    if (every_ > 0 && frame % every_ == 0) write(everyDir_ / fmt::format("frame_{:06}.png", frame));
    if (screenshot_ && frame == lastFrame_) write(*screenshot_);
}

}  // namespace thistle
