// The app host, one program per edition (thistle, emberfolk). It stands in for the phone: makes
// the engine, registers the start-up hooks, runs frames until the app quits, and shuts down so
// every destroyed callback runs.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "Display.h"
#include "FrameStamps.h"
#include "HostOptions.h"
#include "common/ExitCodes.h"
#include "core/LFrame.h"
#include "core/StartupHooks.h"
#include "engine/Engine.h"
#include "engine/assets/ObjectFile.h"
#include "engine/frame/EngineSystem.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/log/StackTrace.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/audio/AudioSystem.h"
#include "engine/platform/Random.h"
#include "engine/services/Analytics.h"
#include "engine/text/FontSet.h"
#include "engine/text/TextLayout.h"
#include "front/DemoAssets.h"
#include "front/DemoForm.h"
#include "front/DemoModel.h"
#include "front/DemoScene.h"
#include "front/DemoUpdate.h"
#include "front/EditionSwitch.h"
#include "front/FrontSettings.h"
#include "front/GameStart.h"
#include "front/TLoading.h"
#include "front/T_20190523.h"
#include "front/UIFade.h"
#include "front/UiShaders.h"
#include "front/VideoPoster.h"
#include "settings/LSetting.h"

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

/// Reads a scene file into the active scene; false, with the reason on stderr, when it cannot.
bool loadScene(const std::filesystem::path& path, engine::Engine& engine) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the scene %s\n", thistle::programName().c_str(),
                     path.string().c_str());
        return false;
    }
    if (!engine::readScene(text.str(), engine.activeScene(), {.fileName = path.string()})) {
        std::fprintf(stderr, "%s: the scene %s does not load (see the log)\n",
                     thistle::programName().c_str(), path.string().c_str());
        return false;
    }
    return true;
}

// The asset server given to the host, applied over the settings once they are loaded (the
// packaged settings file is copied over the persistent one at every start). Never saved.
std::string gAssetServer;

void applyAssetServer() {
    lframe::LSetting::Version()->HttpServerAssetRootUrl = gAssetServer;
}

/// Reads the debug information on a worker, then the line tables of the frame loop as a trace
/// taken inside the first frame shows it, so that the first error a frame logs with its stack
/// trace does not read them in that frame.
class SymbolPreparation : public engine::EngineSystem {
public:
    explicit SymbolPreparation(engine::Engine& engine) : engine_(engine) {
        engine_.addSystem(*this, {engine::FramePhase::Update});
    }
    ~SymbolPreparation() override {
        if (!done_) engine_.removeSystem(*this);
    }
    void runPhase(engine::FramePhase) override {
        engine_.workers().run(
            [trace = engine::StackTrace::capture()] { engine::StackTrace::prepareSymbols(trace); });
        done_ = true;
        engine_.removeSystem(*this);
    }

private:
    engine::Engine& engine_;
    bool done_ = false;
};

void registerStartupHooks(engine::Engine& engine) {
    lframe::registerStartupHooks(engine);
    if (!gAssetServer.empty())
        engine.addStartupHook(
            [] { lframe::LFrame::OnFrameInitDone += lframe::FrameAction<>(&applyAssetServer); });
    engine.addStartupHook(&front::GameStart::OnGameStartBefore);
    engine.addStartupHook(&front::registerUiShaders);
    engine.addStartupHook(&front::DemoAssets::install);
}

}  // namespace

int main(int argc, char** argv) {
    thistle::FrameStamps stamps;
    const std::string& program = thistle::programName();
    int exitCode = app::kExitSuccess;
    auto options = thistle::parseHostOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    if (options->quiet) engine::Log::setConsoleMinimum(engine::LogType::Warning);
    // Traces are for faults and the GameLog files: a missing setting is one line at a terminal.
    engine::Log::setConsoleStackTraces(options->verbose);
    std::error_code missing;
    if (!std::filesystem::is_directory(options->app.packagedDataPath, missing)) {
        std::fprintf(stderr, "%s: no data folder at %s (give --packaged-dir or %sPACKAGED_DIR)\n",
                     program.c_str(), options->app.packagedDataPath.string().c_str(),
                     thistle::environmentPrefix().c_str());
        return app::kExitFailure;
    }
    front::FrontSettings::configure(std::move(options->front));
    engine::Analytics::configure(std::move(options->analytics));
    gAssetServer = options->assetServer;
    front::DemoScene::setLaunchTarget(options->nextScene == "Lobby" ? front::DemoScene::Lobby
                                                                    : front::DemoScene::Intro);
    front::DemoUpdate::configure(!gAssetServer.empty(), options->updateAnswer == "cancel"
                                                            ? front::UpdateAnswer::Cancel
                                                            : front::UpdateAnswer::Confirm);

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
            std::fprintf(stderr, "%s: %s\n", program.c_str(), e.what());
            return app::kExitUsage;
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
    // The first error logged with its stack trace would read the debug information in its frame.
    SymbolPreparation symbols(engine);
    // A simulated run repeats exactly: the random numbers too (the loading bar's steps...).
    if (options->seed || manual) engine::Random::seed(options->seed.value_or(1));
    auto& audio = engine.media().audio();
    if (options->audioOut && !audio.startRecording(*options->audioOut)) {
        std::fprintf(stderr, "%s: cannot write the audio to %s\n", program.c_str(),
                     options->audioOut->string().c_str());
        return app::kExitFailure;
    }
    if (inputScript) engine.input().addFeed(*inputScript);
    installSignalHandlers();
    const std::int64_t frames =
        options->frames    ? *options->frames
        : options->seconds ? static_cast<std::int64_t>(*options->seconds * options->frameRate + 0.5)
                           : 0;
    // Opened before the start-up hooks, so that the first frame lays out for the window's size.
    std::optional<thistle::Display> display;
    display.emplace(engine, *options, frames);
    if (!display->screenshotsOk()) return 1;
    registerStartupHooks(engine);
    // The front's first frame has labels: their fonts open, and the main thread's shaping
    // buffers (thread-locals, whose first use registers with the dynamic loader) are made,
    // before it, so that the frame does not wait on the loader's lock, which a worker holds for
    // half a second while it loads the intro video's libraries.
    engine::FontSet::prepareDefaults();
    (void)engine::layoutText("LFrame", engine::TextSettings{});
    engine.start();
    if (options->scene && !loadScene(*options->scene, engine)) return app::kExitUsage;
    engine::Log::info("{0}: running on {1} (persistent data in {2})", program,
                      engine::Application::platformName(),
                      engine::Application::persistentDataPath().string());

    if (manual) {
        double dt = 1.0 / options->frameRate;
        // A simulated run is repeatable: background work (file copies, requests) finishes
        // between frames instead of racing frames that take no time at all.
        for (std::int64_t i = 0; i < frames && !engine::Application::isQuitRequested(); ++i) {
            engine.workers().waitIdle();
            stamps.beginFrame();
            engine.step(dt);
            stamps.endFrame();
        }
    } else {
        // Real time: pace frames to the frame rate instead of spinning a core.
        auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / options->frameRate));
        auto next = std::chrono::steady_clock::now();
        while (!engine::Application::isQuitRequested()) {
            stamps.beginFrame();
            engine.runFrame();
            stamps.endFrame();
            next += period;
            auto now = std::chrono::steady_clock::now();
            if (next < now) next = now;  // after a stall, do not rush to catch up
            std::this_thread::sleep_until(next);
        }
    }
    if (inputScript) engine.input().removeFeed(*inputScript);
    engine::Log::info("{0}: ending after {1} frames", program, engine.time().frameCount);
    bool stampsOk = true;
    if (options->frameTimes) {
        std::string error;
        stampsOk = stamps.write(*options->frameTimes, error);
        if (!stampsOk) std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    }
    const bool screenshotsOk = display->screenshotsOk() && stampsOk;
    display.reset();
    engine.shutdown();
    audio.stopRecording();
    return screenshotsOk ? app::kExitSuccess : app::kExitFailure;
}
