// The front as the app runs it, drawn at 1280x720 by the GL pipeline, in a window when
// DISPLAY names one (Xvfb: `Xvfb :99 & DISPLAY=:99 bench_front_screens`), else off-screen (the
// same pixels): frames per second of the intro with its video playing and of the loading screen
// that follows it, and the peak resident memory of the app's host process playing the intro.
#include <sys/resource.h>
#include <sys/wait.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/SideBySide.h"
#include "core/StartupHooks.h"
#include "engine/Engine.h"
#include "engine/host/OffscreenSurface.h"
#include "engine/host/RenderSystem.h"
#include "engine/host/Window.h"
#include "engine/log/Log.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Screen.h"
#include "front/DemoAssets.h"
#include "front/DemoScene.h"
#include "front/EditionSwitch.h"
#include "front/TLoading.h"
#include "front/T_20190523.h"
#include "front/UIFade.h"
#include "front/VideoPoster.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

/// The app on its packaged data, on a manual clock, drawn off-screen; run until the intro plays.
class FrontApp {
public:
    FrontApp()
        : dir_(std::filesystem::temp_directory_path() /
               ("lframe-bench-front-" + std::to_string(::getpid()))) {
        engine::Log::setConsoleMinimum(engine::LogType::Warning);
        engine::EngineConfig config;
        config.clock = clock_;
        config.app.packagedDataPath = LFRAME_DATA_DIR;
        config.app.persistentDataPath = dir_ / "persistent";
        config.app.cachePath = dir_ / "cache";
        config.app.workingDirectory = dir_;
        config.app.appDataPath = dir_ / "Assets";
        config.app.launchBrowser = false;
        for (const auto& d : {config.app.persistentDataPath, config.app.cachePath})
            std::filesystem::create_directories(d);
        engine_ = std::make_unique<engine::Engine>(config);
        engine::RenderSurface* surface = nullptr;
        if (std::getenv("DISPLAY") != nullptr) {
            std::string error;
            window_ = engine::Window::open({.width = kWidth, .height = kHeight, .resizable = false},
                                           error);
            if (!window_) throw std::runtime_error("no window: " + error);
            surface = window_.get();
        } else {
            offscreen_ = std::make_unique<engine::OffscreenSurface>(kWidth, kHeight);
            engine::Screen::setSize(kWidth, kHeight);
            surface = offscreen_.get();
        }
        rendering_ = std::make_unique<engine::RenderSystem>(*engine_, *surface);
        lframe::registerStartupHooks(*engine_);
        engine_->addStartupHook(&front::DemoAssets::install);
        engine_->start();
        for (int i = 0; i < 600 && !playing(); ++i) frame();
        if (!playing()) throw std::runtime_error("the intro did not start playing");
    }
    ~FrontApp() {
        rendering_.reset();
        window_.reset();
        engine_->shutdown();
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    /// One frame of 1/60 s, after the background work (video pictures) is done: what a frame
    /// costs when nothing is left for later.
    void frame() {
        engine_->workers().waitIdle();
        engine_->step(1.0 / 60);
    }
    [[nodiscard]] front::T_20190523* intro() const {
        engine::SceneObject* canvas = nullptr;
        for (engine::SceneObject* root : engine_->activeScene().rootObjects())
            if (root->name() == "FrontCanvas") canvas = root;
        engine::SceneObject* screen = canvas ? canvas->findChild("IntroScreen") : nullptr;
        return screen ? screen->getComponent<front::T_20190523>() : nullptr;
    }
    [[nodiscard]] bool playing() const {
        const front::T_20190523* screen = intro();
        return screen != nullptr && screen->videoPlayer && screen->videoPlayer->isPlaying();
    }

private:
    std::filesystem::path dir_;
    std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::OffscreenSurface> offscreen_;
    std::unique_ptr<engine::RenderSystem> rendering_;
};

void reportRate(benchmark::State& state) {
    state.counters["window"] = std::getenv("DISPLAY") != nullptr ? 1 : 0;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// The host program at 1280x720 for 40 s of frames on the manual clock: the intro from the first
/// frame, with its video decoded and drawn every frame (in a window when
/// DISPLAY names one, else off-screen: a run with a screenshot draws every frame). The figure is
/// the child's peak resident set size. Registered first: a child is spawned sharing this
/// process's memory until it runs the host, and the kernel counts that in the child's peak, so
/// the in-process benchmarks must not have grown this process yet.
void BM_HostPeakMemoryPlayingTheIntro(benchmark::State& state) {
    const auto tmp = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(::getpid());
    for (auto _ : state) {
        std::vector<std::string> args{
            LFRAME_THISTLE,     "--quiet",
            "--frames",         "2400",
            "--persistent-dir", (tmp / ("lframe-bench-p-" + tag)).string(),
            "--cache-dir",      (tmp / ("lframe-bench-c-" + tag)).string(),
            "--screenshot",     (tmp / ("lframe-bench-" + tag + ".png")).string()};
        bench::runTool(args, true);
    }
    std::error_code ec;
    for (const char* name : {"lframe-bench-p-", "lframe-bench-c-"})
        std::filesystem::remove_all(tmp / (name + tag), ec);
    std::filesystem::remove(tmp / ("lframe-bench-" + tag + ".png"), ec);
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_HostPeakMemoryPlayingTheIntro)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_IntroWithVideo1280x720(benchmark::State& state) {
    FrontApp app;
    for (auto _ : state) app.frame();
    if (!app.playing()) state.SkipWithError("the intro stopped before the run ended");
    reportRate(state);
}
BENCHMARK(BM_IntroWithVideo1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadingScreen1280x720(benchmark::State& state) {
    FrontApp app;
    app.intro()->SkipVideo();
    app.frame();  // the loading screen's first frame: layout, glyphs
    for (auto _ : state) app.frame();
    reportRate(state);
}
BENCHMARK(BM_LoadingScreen1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
