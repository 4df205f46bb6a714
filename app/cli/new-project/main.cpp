// @GAME_NAME@: a game on LFrame. It opens a window and runs in real time until the window is
// closed; with --frames N it runs N frames headless on the manual clock instead (README.md).
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/LFrame.h"
#include "core/StartupHooks.h"
#include "engine/Engine.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/host/RenderSystem.h"
#include "engine/host/Window.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "resources/LBundleMap.h"
#include "scenes/LBase_SceneLogic.h"
#include "settings/LDefine.h"
#include "settings/LSerialize.h"
#include "tools/LTool_File.h"
#include "ui/LBase_Form.h"
#include "ui/LForm.h"
#include "update/LTool_Zip.h"

namespace {

// Ctrl-C and a polite kill end the run as the window's close button does.
extern "C" void onSignal(int) {
    engine::Application::quit();
}

enum FormId : int { kHelloForm = 1 };

// The form module asks this for the asset of a form id.
std::string formAsset(int formId) {
    return formId == kHelloForm ? "ui/Hello" : "";
}

/// The form of assets/ui/Hello.template: a greeting, and a button bound to Press().
class HelloForm : public lframe::LBase_Form {
public:
    engine::Ref<engine::Text> greeting;

    void Press() {
        ++presses_;
        if (greeting) greeting->setText("Pressed " + std::to_string(presses_) + " times");
        engine::Log::info("HelloForm: pressed {0} times", presses_);
    }

protected:
    void OnBehaviourActive(bool shown) override {
        engine::Log::info("HelloForm: {0}", shown ? "shown" : "hidden");
    }

private:
    int presses_ = 0;
};

ENGINE_COMPONENT(HelloForm) {
    type.base<lframe::LBase_Form>()
        .field("greeting", &HelloForm::greeting)
        .operation("Press", &HelloForm::Press);
}

// A shipped game (IsDevelopVersion off in data/AssetData/FrameSetting.json) keeps what version
// updates write into the persistent data, so the packaged files (the bundle map) are unpacked
// there on the first start only; later starts read what is there.
engine::FrameTask installPackagedFiles() {
    if (lframe::LTool_File::Exists(lframe::LDefine::FullPath::Persistent::BundleMapFilePath()))
        co_return;
    co_await lframe::LTool_Zip::Decompress(lframe::LDefine::FullPath::Stream::FileZipFilePath(),
                                           lframe::LDefine::FullPath::Persistent::File());
    lframe::LSerialize::Load<lframe::LBundleMap>(true);
}

/// The logic of the first scene (data/Scenes/Start.scene): shows the hello form.
class StartScene : public lframe::LBase_SceneLogic {
protected:
    void OnSceneLogicStart() override { startTask(showHello()); }

private:
    engine::FrameTask showHello() {
        co_await installPackagedFiles();
        lframe::LForm& forms = lframe::LFrame::Form();
        forms.ResIdToResPath = lframe::FrameFunc<int, std::string>(&formAsset);
        forms.ShowUI(kHelloForm);
    }
};

ENGINE_COMPONENT(StartScene) {}

struct Options {
    std::optional<long> frames;  // headless on the manual clock
    std::filesystem::path persistentDir;
    std::optional<std::filesystem::path> inputScript;
};

std::filesystem::path defaultPersistentDir() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0')
        return std::filesystem::path(data) / "@GAME_NAME@";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local/share/@GAME_NAME@";
}

// 0: go on; -1: the help was asked for and printed; 2: a bad command line (the help printed).
int parseOptions(int argc, char** argv, Options& options) {
    options.persistentDir = defaultPersistentDir();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            char* end = nullptr;
            const long frames = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || frames < 1) {
                std::fprintf(stderr, "@GAME_NAME@: --frames takes a number above 0\n");
                return 2;
            }
            options.frames = frames;
        } else if (arg == "--persistent-dir" && hasValue) {
            options.persistentDir = argv[++i];
        } else if (arg == "--input-script" && hasValue) {
            options.inputScript = argv[++i];
        } else {
            std::printf(
                "usage: @GAME_NAME@ [--frames N] [--persistent-dir DIR] [--input-script FILE]\n"
                "  --frames N           run N frames headless on the manual clock (60 a second)\n"
                "  --persistent-dir DIR the device's writable data (%s)\n"
                "  --input-script FILE  replay the input of FILE (engine/input/InputScript.h)\n",
                defaultPersistentDir().string().c_str());
            return arg == "--help" ? -1 : 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int code = parseOptions(argc, argv, options); code != 0) return code < 0 ? 0 : code;

    std::optional<engine::InputScriptPlayer> script;
    if (options.inputScript) {
        try {
            script.emplace(engine::InputScript::load(*options.inputScript));
        } catch (const engine::InputScriptError& e) {
            std::fprintf(stderr, "@GAME_NAME@: %s\n", e.what());
            return 2;
        }
    }

    engine::EngineConfig config;
    config.app.packagedDataPath = LFRAME_GAME_DATA_DIR;
    config.app.persistentDataPath = options.persistentDir;
    config.app.cachePath = options.persistentDir / "Cache";
    config.app.appIdentifier = "com.example.@GAME_NAME@";
    for (const auto& dir : {config.app.persistentDataPath, config.app.cachePath})
        std::filesystem::create_directories(dir);
    if (options.frames) config.clock = std::make_shared<engine::ManualClock>();

    engine::Engine engine(config);
    if (script) engine.input().addFeed(*script);

    // A window unless the run is headless; it must exist before the first frame lays out the UI.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderSystem> rendering;
    if (!options.frames) {
        std::string error;
        window =
            engine::Window::open({.title = "@GAME_NAME@", .width = 1280, .height = 720}, error);
        if (!window) {
            std::fprintf(stderr, "@GAME_NAME@: no window (%s); --frames N runs headless\n",
                         error.c_str());
            return 1;
        }
        rendering = std::make_unique<engine::RenderSystem>(engine, *window);
        engine.input().addFeed(*window);
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    lframe::registerStartupHooks(engine);
    engine.start();
    if (options.frames) {
        for (long i = 0; i < *options.frames && !engine::Application::isQuitRequested(); ++i) {
            // Background work (bundle opens, unpacking) ends between frames: runs repeat exactly.
            engine.workers().waitIdle();
            engine.step(1.0 / 60);
        }
    } else {
        const auto period = std::chrono::microseconds(16667);
        auto next = std::chrono::steady_clock::now();
        while (!engine::Application::isQuitRequested()) {
            engine.runFrame();
            next = std::max(next + period, std::chrono::steady_clock::now());
            std::this_thread::sleep_until(next);
        }
    }
    engine::Log::info("@GAME_NAME@: ending after {0} frames", engine.time().frameCount);
    if (window) engine.input().removeFeed(*window);
    if (script) engine.input().removeFeed(*script);
    rendering.reset();
    engine.shutdown();
    return 0;
}
