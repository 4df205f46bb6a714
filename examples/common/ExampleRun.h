// What every example's main() shares: an engine on a manual clock, the framework's start-up, and
// a run of frames, headless. Examples take these options:
//   --frames N            frames to run (60 make a second of game time)
//   --persistent-dir DIR  the device's writable data (by default a new folder in /tmp, left there
//                         for you to look at)
//   --screenshot FILE     writes a 1280x720 PNG of the example's picture: the frame the example
//                         marks with markScreenshot(), or else the state after the last frame
//   --window              a 1280x720 window in real time instead, until it is closed
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/StartupHooks.h"
#include "engine/Engine.h"
#include "engine/host/OffscreenSurface.h"
#include "engine/host/PngFile.h"
#include "engine/host/RenderSystem.h"
#include "engine/host/Window.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace example {

struct RunOptions {
    long frames = 120;
    std::filesystem::path persistentDir;
    /// Empty: no screenshot.
    std::filesystem::path screenshot;
    bool window = false;
    /// Arguments the example reads itself (those after "--"), in order.
    std::vector<std::string> rest;
};

/// Reads the shared options; exits with 2 and a usage line on a bad one.
inline RunOptions parseRunOptions(int argc, char** argv, long defaultFrames) {
    RunOptions options;
    options.frames = defaultFrames;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--persistent-dir" && i + 1 < argc) {
            options.persistentDir = argv[++i];
        } else if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else if (arg == "--window") {
            options.window = true;
        } else if (arg == "--") {
            options.rest.assign(argv + i + 1, argv + argc);
            break;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--frames N] [--persistent-dir DIR] [--screenshot FILE.png] "
                         "[--window] [-- ARGS...]\n",
                         argv[0]);
            std::exit(2);
        }
    }
    if (options.frames < 1) {
        std::fprintf(stderr, "%s: --frames takes a number above 0\n", argv[0]);
        std::exit(2);
    }
    if (options.window && !options.screenshot.empty()) {
        std::fprintf(stderr, "%s: --screenshot is taken headless, without --window\n", argv[0]);
        std::exit(2);
    }
    if (options.persistentDir.empty()) {
        char pattern[] = "/tmp/lframe-example-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::exit(1);
        options.persistentDir = pattern;
    }
    return options;
}

/// The engine's directories for an example: its packaged data (LFRAME_GAME_DATA_DIR, made by
/// lframe_add_game_data) and the persistent and cache folders below `persistentDir`. Headless
/// runs go on the manual clock, a window's in real time.
inline engine::EngineConfig exampleConfig(const RunOptions& options) {
    engine::EngineConfig config;
    config.app.packagedDataPath = LFRAME_GAME_DATA_DIR;
    config.app.persistentDataPath = options.persistentDir;
    config.app.cachePath = options.persistentDir / "Cache";
    config.app.launchBrowser = false;
    std::filesystem::create_directories(config.app.cachePath);
    if (!options.window) config.clock = std::make_shared<engine::ManualClock>();
    return config;
}

namespace detail {
inline std::int64_t markedFrame = -1;
}

/// Marks the frame being run as the example's picture: --screenshot writes that frame as it is
/// drawn at the end of it. The first mark counts.
inline void markScreenshot() {
    if (detail::markedFrame < 0) detail::markedFrame = engine::Time::frameCount();
}

/// A line of text across the screen at `height` (0 the bottom, 1 the top), on a canvas of its
/// own over everything: what an example shows of itself in its screenshot and its window.
inline engine::Ref<engine::Text> makeLabel(const std::string& text, float height = 0.5f) {
    engine::Ref<engine::SceneObject> canvas = engine::SceneObject::create("Label Canvas");
    canvas->addComponent<engine::Canvas>();
    engine::Ref<engine::SceneObject> object = engine::SceneObject::create("Label", canvas.get());
    auto& rect = *object->addComponent<engine::RectTransform>();
    rect.setAnchorMin({0.0f, height});
    rect.setAnchorMax({1.0f, height});
    rect.setSizeDelta({0.0f, 300.0f});
    engine::Ref<engine::Text> label = object->addComponent<engine::Text>();
    label->setText(text);
    label->setFontSize(36);
    label->setAlignment(engine::TextAlignment::MiddleCenter);
    label->setColor(engine::Color::white);
    return label;
}

/// The picture of a run: a window (--window), an off-screen picture (--screenshot), or none.
class Display {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    /// Exits with 1 and the reason when the window or the off-screen picture cannot be made.
    Display(engine::Engine& engine, const RunOptions& options)
        : engine_(engine), screenshot_(options.screenshot) {
        std::string error;
        engine::RenderSurface* surface = nullptr;
        if (options.window) {
            window_ = engine::Window::open(
                {.title = "LFrame example", .width = kWidth, .height = kHeight}, error);
            if (!window_) fail("no window (" + error + "); without --window it runs headless");
            engine.input().addFeed(*window_);
            surface = window_.get();
        } else if (!screenshot_.empty()) {
            offscreen_ = std::make_unique<engine::OffscreenSurface>(kWidth, kHeight);
            if (!offscreen_->isValid()) fail("cannot take screenshots: " + offscreen_->error());
            engine::Screen::setSize(kWidth, kHeight);
            surface = offscreen_.get();
        }
        if (surface == nullptr) return;
        rendering_ = std::make_unique<engine::RenderSystem>(engine, *surface);
        if (!screenshot_.empty()) {
            rendering_->captureWhen = [](std::int64_t frame) {
                return frame == detail::markedFrame;
            };
        }
    }

    ~Display() {
        if (window_) engine_.input().removeFeed(*window_);
        rendering_.reset();
    }

    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    [[nodiscard]] bool hasWindow() const noexcept { return window_ != nullptr; }

    /// Writes the screenshot: the marked frame's picture, or, without a mark, the state after the
    /// last frame drawn now. False, with the reason on stderr, when it cannot be written.
    bool writeScreenshot() {
        if (screenshot_.empty()) return true;
        if (rendering_->lastCapture().width() == 0) {
            rendering_->captureWhen = [](std::int64_t) { return true; };
            rendering_->drawFrame();
        }
        std::string error;
        if (engine::writePng(rendering_->lastCapture(), screenshot_, error)) {
            engine::Log::info("screenshot {0}", screenshot_.string());
            return true;
        }
        std::fprintf(stderr, "cannot write the screenshot %s: %s\n", screenshot_.string().c_str(),
                     error.c_str());
        return false;
    }

private:
    [[noreturn]] static void fail(const std::string& why) {
        std::fprintf(stderr, "%s\n", why.c_str());
        std::exit(1);
    }

    engine::Engine& engine_;
    std::filesystem::path screenshot_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::OffscreenSurface> offscreen_;
    std::unique_ptr<engine::RenderSystem> rendering_;
};

/// Adds the framework's start-up hooks and the example's own, starts the engine and runs it:
/// headless, `options.frames` frames of 1/60 s on its manual clock, letting background work
/// (bundle opens, downloads) finish between frames so that every run is the same; with
/// --window, in real time until the window is closed. Ends early when the app asks to quit.
/// Returns the exit code: 0, or 1 when the screenshot could not be written.
inline int runFrames(engine::Engine& engine, const RunOptions& options,
                     const std::function<void()>& startupHook = {}) {
    Display display(engine, options);  // before the first frame lays out the UI
    lframe::registerStartupHooks(engine);
    if (startupHook) engine.addStartupHook(startupHook);
    engine.start();
    if (display.hasWindow()) {
        const auto period = std::chrono::microseconds(16667);
        auto next = std::chrono::steady_clock::now();
        while (!engine::Application::isQuitRequested()) {
            engine.runFrame();
            next = std::max(next + period, std::chrono::steady_clock::now());
            std::this_thread::sleep_until(next);
        }
    } else {
        for (long i = 0; i < options.frames && !engine::Application::isQuitRequested(); ++i) {
            engine.workers().waitIdle();
            engine.step(1.0 / 60);
        }
    }
    engine::Log::info("ending after {0} frames", engine.time().frameCount);
    return display.writeScreenshot() ? 0 : 1;
}

}  // namespace example
