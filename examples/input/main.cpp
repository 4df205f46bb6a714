// Input by script: data/Sessions/Session.txt (touches, a drag, keys, typed text, the back key)
// replayed headless, frame by frame. The framework's input module reports touches and the back
// key through its callbacks; a behaviour reads keys and typed text from engine::Input. The same
// game code runs with a window's events instead of the script.
#include <cstdio>

#include "ExampleRun.h"
#include "core/LFrame.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "media/LInput.h"

namespace {

long frame() {
    return static_cast<long>(engine::Time::frameCount());
}

// What the screen shows: the latest event (the example's picture is the typed text's frame).
engine::Ref<engine::Text> gLatest;

void show(const std::string& what) {
    if (gLatest) gLatest->setText(what);
}

/// Reads the keyboard of each frame.
class Keys : public engine::Behaviour {
protected:
    void onUpdate() override {
        if (engine::Input::getKeyDown(engine::KeyCode::Space))
            engine::Log::info("frame {0}: Space went down", frame());
        if (const std::string typed = engine::Input::inputString(); !typed.empty())
            engine::Log::info("frame {0}: typed \"{1}\"", frame(), typed);
    }
};

/// Shows typed text on the screen; the first is the example's picture.
class ShowTyped : public engine::Behaviour {
protected:
    void onUpdate() override {
        if (const std::string typed = engine::Input::inputString(); !typed.empty()) {
            show("typed \"" + typed + "\"");
            example::markScreenshot();
        }
    }
};

void watchInput() {
    lframe::LInput& input = lframe::LFrame::Input();
    input.OnTouchBegan += lframe::FrameAction<lframe::SInputInfo&>([](lframe::SInputInfo& info) {
        engine::Log::info("frame {0}: touch began at {1}, {2}", frame(), info.position.x,
                          info.position.y);
        show("touch at " + std::to_string(static_cast<int>(info.position.x)) + ", " +
             std::to_string(static_cast<int>(info.position.y)));
    });
    input.OnTouchOverUIFalse += lframe::FrameAction<lframe::SInputInfo&>(
        [](lframe::SInputInfo&) { engine::Log::info("frame {0}: ... over no UI", frame()); });
    input.OnTouchEnd += lframe::FrameAction<lframe::SInputInfo&>([](lframe::SInputInfo& info) {
        engine::Log::info("frame {0}: touch ended at {1}, {2}", frame(), info.position.x,
                          info.position.y);
    });
    input.OnBackButtonClicked +=
        lframe::FrameAction<lframe::LTime::TimeSpan>([](lframe::LTime::TimeSpan sinceLast) {
            engine::Log::info("frame {0}: back key, {1} ms after the one before", frame(),
                              static_cast<long>(sinceLast.count()));
        });
    engine::SceneObject::create("Keys")->addComponent<Keys>();
    gLatest = example::makeLabel("waiting for input");
    gLatest->sceneObject().addComponent<ShowTyped>();
}

}  // namespace

int main(int argc, char** argv) {
    const example::RunOptions options = example::parseRunOptions(argc, argv, 600);
    // A script that cannot be read or parsed throws, naming the file and line.
    engine::InputScriptPlayer session(engine::InputScript::load(
        std::filesystem::path(LFRAME_GAME_DATA_DIR) / "Sessions/Session.txt"));
    engine::Engine engine(example::exampleConfig(options));
    engine.input().addFeed(session);
    const int code = example::runFrames(
        engine, options, [] { lframe::LFrame::OnStartGame += lframe::FrameAction<>(&watchInput); });
    engine.input().removeFeed(session);
    engine.shutdown();
    return code;
}
