// An engine kept in a static: a game may hold its engine in a global, which is destroyed at exit
// after the engine's own lookup tables when those were first used after the engine was made.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/frame/Clock.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerInputModule.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "support/TempDir.h"

namespace lframe::test {
namespace {

engine::Engine& staticEngine() {
    // Made and destroyed like a game's global engine: the destructor runs during the exit's
    // static destruction and shuts the engine down there.
    static lframe::test::TempDir root;
    static engine::Engine engine([] {
        engine::EngineConfig config;
        config.app.persistentDataPath = root.path();
        config.app.launchBrowser = false;
        config.clock = std::make_shared<engine::ManualClock>();
        return config;
    }());
    return engine;
}

[[noreturn]] void runAGameAndExit() {
    engine::Log::setConsoleMinimum(engine::LogType::Warning);
    engine::Engine& engine = staticEngine();
    engine.start();
    auto ui = engine::SceneObject::create("UI");
    ui->addComponent<engine::Canvas>();
    ui->addComponent<engine::GraphicRaycaster>();
    auto addControl = [&ui]<class T>(const char* name) {
        auto object = engine::SceneObject::create(name, ui.get());
        object->addComponent<engine::RectTransform>();
        object->addComponent<engine::Image>();
        object->addComponent<T>();
    };
    addControl.operator()<engine::Button>("Button");
    addControl.operator()<engine::Toggle>("Toggle");
    addControl.operator()<engine::Slider>("Slider");
    addControl.operator()<engine::Scrollbar>("Scrollbar");
    addControl.operator()<engine::Dropdown>("Dropdown");
    addControl.operator()<engine::InputField>("InputField");
    auto events = engine::SceneObject::create("EventSystem");
    events->addComponent<engine::EventSystem>();
    events->addComponent<engine::PointerInputModule>();
    auto world = engine::SceneObject::create("World");
    world->addComponent<engine::Camera>();
    world->addComponent<engine::Light>();
    world->addComponent<engine::MeshRenderer>();
    world->addComponent<engine::BoxCollider>();
    engine::PlayerPrefs::setInt("Visits", 1);
    engine.step(1.0 / 60, 3);
    std::exit(0);
}

TEST(StaticEngine, ShutsDownCleanlyAtExitAfterTheEnginesTablesWereFirstUsed) {
    // A fresh process, so that nothing of this one made the tables before the engine.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runAGameAndExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lframe::test
