// thistle: the app host. It stands in for the phone: makes the engine, registers the start-up
// hooks, runs frames until the app quits, and shuts down so every destroyed callback runs.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "HostOptions.h"
#include "core/StartupHooks.h"
#include "engine/frame/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/audio/AudioSystem.h"
#include "engine/services/Analytics.h"
#include "front/FrontSettings.h"
#include "front/GameStart.h"

namespace {

extern "C" void onSignal(int) {
    engine::Application::quit();
}

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void registerStartupHooks(engine::Engine& engine) {
    lframe::registerStartupHooks(engine);
    engine.addStartupHook(&front::GameStart::OnGameStartBefore);
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = thistle::parseHostOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    if (options->quiet) engine::Log::setConsoleMinimum(engine::LogType::Warning);
    front::FrontSettings::configure(std::move(options->front));
    engine::Analytics::configure(std::move(options->analytics));

    for (const auto* dir : {&options->app.persistentDataPath, &options->app.cachePath}) {
        std::error_code ec;
        std::filesystem::create_directories(*dir, ec);
    }

    // A script that cannot be read ends the run before anything starts.
    std::optional<engine::InputScriptPlayer> inputScript;
    if (options->inputScript) {
        try {
            inputScript.emplace(engine::InputScript::load(*options->inputScript));
        } catch (const engine::InputScriptError& e) {
            std::fprintf(stderr, "thistle: %s\n", e.what());
            return 2;
        }
    }

    engine::EngineConfig config;
    config.app = options->app;
    bool manual = options->frames || options->seconds;
    std::shared_ptr<engine::ManualClock> manualClock;
    if (manual) {
        manualClock = std::make_shared<engine::ManualClock>();
        config.clock = manualClock;
    }

    engine::Engine engine(config);
    auto& audio = engine.media().audio();
    if (options->audioOut && !audio.startRecording(*options->audioOut)) {
        std::fprintf(stderr, "thistle: cannot write the audio to %s\n",
                     options->audioOut->string().c_str());
        return 1;
    }
    if (inputScript) engine.input().addFeed(*inputScript);
    installSignalHandlers();
    registerStartupHooks(engine);
    engine.start();
    engine::Log::info("thistle: running on {0} (persistent data in {1})",
                      engine::Application::platformName(),
                      engine::Application::persistentDataPath().string());

    if (manual) {
        double dt = 1.0 / options->frameRate;
        std::int64_t frames =
            options->frames
                ? *options->frames
                : static_cast<std::int64_t>(*options->seconds * options->frameRate + 0.5);
        // A simulated run is repeatable: background work (file copies, requests) finishes
        // between frames instead of racing frames that take no time at all.
        for (std::int64_t i = 0; i < frames && !engine::Application::isQuitRequested(); ++i) {
            engine.workers().waitIdle();
            engine.step(dt);
        }
    } else {
        // Real time: pace frames to the frame rate instead of spinning a core.
        auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / options->frameRate));
        auto next = std::chrono::steady_clock::now();
        while (!engine::Application::isQuitRequested()) {
            engine.runFrame();
            next += period;
            auto now = std::chrono::steady_clock::now();
            if (next < now) next = now;  // after a stall, do not rush to catch up
            std::this_thread::sleep_until(next);
        }
    }
    if (inputScript) engine.input().removeFeed(*inputScript);
    engine::Log::info("thistle: ending after {0} frames", engine.time().frameCount);
    engine.shutdown();
    audio.stopRecording();
    return 0;
}
