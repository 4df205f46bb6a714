/*
 * Drives a scene from fields set in its data: an optional loading wait, an optional form and an
 * optional timed switch to another scene. OnSceneLogicStart() first prepares the framework's form
 * and scene modules, then schedules switchToNext(), which asks the scene module for the switch.
 * The modules find resources through the callbacks set here, so these must be in place before a
 * form or scene is requested.
 */
#include "front/DemoScene.h"

#include "core/LFrame.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/frame/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "front/DemoForm.h"

namespace front {

ENGINE_COMPONENT(DemoScene) {
    type.field("sceneId", &DemoScene::sceneId)
        .field("nextSceneId", &DemoScene::nextSceneId)
        .field("switchDelay", &DemoScene::switchDelay)
        .field("loadingSeconds", &DemoScene::loadingSeconds)
        .field("formId", &DemoScene::formId);
}

std::string DemoScene::resPath(int id) {
    switch (id) {
        case Loading: return "scenes/Loading";
        case Lobby: return "scenes/Lobby";
        default: return {};
    }
}

void DemoScene::keepRegistered() {}

engine::FrameTask DemoScene::LoadSceneObjectAsync() {
    if (loadingSeconds <= 0.0f) {
        // Without a loading time the task still takes one frame.
        co_await engine::NextFrame{};
        co_return;
    }
    lframe::LScenes& scenes = lframe::LFrame::Scenes();
    co_await scenes.SmoothWait(loadingSeconds, 1.0f);
    // The progress is a fraction and the cast drops decimals, so 0.5 is logged as 50.
    engine::Log::info("Loading bar at {0}%", static_cast<int>(scenes.LoadProgress() * 100.0f));
}

void DemoScene::OnSceneLogicStart() {
    engine::Log::info("Scene {0} started (id {1})", sceneObject().scene().name(), sceneId);
    if (formId != 0) {
        lframe::LForm& forms = lframe::LFrame::Form();
        forms.ResIdToResPath = lframe::FrameFunc<int, std::string>(&DemoForm::resPath);
        forms.ShowUI(formId);
    }
    // A scene without a successor leaves the scene module's path table, interim scene and callback
    // untouched.
    if (nextSceneId == 0) return;
    lframe::LScenes& scenes = lframe::LFrame::Scenes();
    scenes.ResIdToResPath = lframe::FrameFunc<int, std::string>(&DemoScene::resPath);
    scenes.InterimSceneId = Loading;
    scenes.OnSceneLoadDone = lframe::FrameAction<>([] {
        engine::Log::info("Arrived at {0}", engine::Engine::instance().activeScene().name());
    });
    DelayCall(lframe::FrameAction<>::Bind(engine::Ref<DemoScene>(this), &DemoScene::switchToNext),
              switchDelay);
}

void DemoScene::switchToNext() {
    engine::Log::info("Switching to scene {0} through scene {1}", nextSceneId,
                      lframe::LFrame::Scenes().InterimSceneId);
    lframe::LFrame::Scenes().LoadScene(nextSceneId, true);
}

}  // namespace front
