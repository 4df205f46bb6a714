// What every example's main() shares: an engine on a manual clock, the
// framework's start-up, and a run of frames, headless. Examples take these options:
//   --frames N            frames to run (60 make a second of game time)
//   --persistent-dir DIR  the device's writable data (by default a new folder in /tmp, left there
//                         for you to look at)
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/StartupHooks.h"
#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"

namespace example {

struct RunOptions {
    long frames = 120;
    std::filesystem::path persistentDir;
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
        } else if (arg == "--") {
            options.rest.assign(argv + i + 1, argv + argc);
            break;
        } else {
            std::fprintf(stderr, "usage: %s [--frames N] [--persistent-dir DIR] [-- ARGS...]\n",
                         argv[0]);
            std::exit(2);
        }
    }
    if (options.frames < 1) {
        std::fprintf(stderr, "%s: --frames takes a number above 0\n", argv[0]);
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
/// lframe_add_game_data) and the persistent and cache folders below `persistentDir`.
inline engine::EngineConfig exampleConfig(const RunOptions& options) {
    engine::EngineConfig config;
    config.app.packagedDataPath = LFRAME_GAME_DATA_DIR;
    config.app.persistentDataPath = options.persistentDir;
    config.app.cachePath = options.persistentDir / "Cache";
    config.app.launchBrowser = false;
    std::filesystem::create_directories(config.app.cachePath);
    config.clock = std::make_shared<engine::ManualClock>();
    return config;
}

/// Adds the framework's start-up hooks and the example's own, starts the engine and runs
/// `frames` frames of 1/60 s on its manual clock, letting background work (bundle opens,
/// downloads) finish between frames so that every run is the same. Ends early when the app
/// asks to quit.
inline void runFrames(engine::Engine& engine, long frames,
                      const std::function<void()>& startupHook = {}) {
    lframe::registerStartupHooks(engine);
    if (startupHook) engine.addStartupHook(startupHook);
    engine.start();
    for (long i = 0; i < frames && !engine::Application::isQuitRequested(); ++i) {
        engine.workers().waitIdle();
        engine.step(1.0 / 60);
    }
    engine::Log::info("ending after {0} frames", engine.time().frameCount);
}

}  // namespace example
