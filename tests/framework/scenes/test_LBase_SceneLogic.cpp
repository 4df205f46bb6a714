// The scene logic base and the camera module: the main camera handed over at the start, and the
// destroy hook skipped once the camera module is gone (asking for it never makes one).
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "core/LFrame.h"
#include "engine/Engine.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Camera.h"
#include "ui/LCamera.h"
#include "ui/LForm.h"

namespace lframe::test {
namespace {

using Journal = std::vector<std::string>;

class LBaseSceneLogicTest : public SceneFixture {
protected:
    ~LBaseSceneLogicTest() override { LCamera::MainCamera.reset(); }

    static bool HasCameraModule() {
        engine::Ref<LBase_Module> module;
        return LFrame::mInstance->m_Modules.TryGetValue(std::type_index(typeid(LCamera)), module);
    }
};

TEST_F(LBaseSceneLogicTest, TheStartGivesTheCameraModuleTheScenesMainCamera) {
    ListScenes({{"Boot", R"({"objects": [
        {"name": "Logic", "components": [{"type": "JournalLogic", "fields": {"label": "boot"}}]},
        {"name": "Side Camera", "components": [{"type": "Camera"}]},
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})"}});
    StartFramework();
    const engine::SceneObject* main = engine_->activeScene().rootObjects()[2];
    EXPECT_EQ(LCamera::MainCamera.get(), main->getComponent<engine::Camera>());

    // A scene without a main camera: the form module's UI camera stands in, and the camera
    // module (with its listener) follows it.
    engine::destroyImmediate(*engine_->activeScene().rootObjects()[2]);
    ActiveLogic()->StartSceneLogic();
    const engine::Ref<engine::Camera>& ui = LFrame::Form().FrameCamera();
    ASSERT_TRUE(ui);
    EXPECT_EQ(LCamera::MainCamera.get(), ui.get());
    LFrame::Form().transform().setPosition({0, 0, -7});
    RunFrame();
    EXPECT_EQ(LFrame::Camera().transform().position(), ui->transform().position());
    EXPECT_EQ(LFrame::Camera().transform().position(), glm::vec3(0, 0, -7));
}

TEST_F(LBaseSceneLogicTest, TheDestroyHookIsSkippedOnlyOnceTheCameraModuleIsGone) {
    ListScenes({{"Boot", LogicSceneText("boot", 1)}});
    struct Case {
        const char* name;
        bool start;  // the start makes the camera module
        bool destroyCamera;
        Journal expected;
    };
    const Case cases[] = {
        {"never made", false, false, {"boot:Init", "boot:Destroy"}},
        {"alive", true, false, {"boot:Init", "boot:Start", "boot:Destroy"}},
        {"destroyed", true, true, {"boot:Init", "boot:Start"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeEngine(defaultConfig());
        gJournal.clear();
        StartEngine();
        if (c.start) RunUntilStarted();
        EXPECT_EQ(HasCameraModule(), c.start);
        if (c.destroyCamera) engine::destroyImmediate(LFrame::Camera().sceneObject());
        engine_->unloadScene(engine_->activeScene());
        EXPECT_EQ(gJournal, c.expected);
        EXPECT_EQ(HasCameraModule(), c.start);  // looking never made one
    }
}

}  // namespace
}  // namespace lframe::test
