/*
 * Drives a scene from its data: on start it may open a form, play music and schedule a switch to
 * another scene, each one skipped when its id is 0. The framework's form, audio and scene modules
 * are handed functions that turn demo ids into asset paths before they are asked for anything. The
 * launch target is shared by the whole process and is read when a logic starts, so it must be set
 * before that.
 */
#include "front/DemoScene.h"

#include "core/LFrame.h"
#include "engine/Engine.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/log/Log.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Image.h"
#include "front/DemoForm.h"
#include "media/LAudio.h"
#include "media/LAudioPlayer.h"
#include "scenes/LScenes.h"
#include "ui/LForm.h"

namespace front {

namespace {
int gLaunchTarget = 0;  // see setLaunchTarget
}  // namespace

ENGINE_COMPONENT(DemoScene) {
    type.field("sceneId", &DemoScene::sceneId)
        .field("nextSceneId", &DemoScene::nextSceneId)
        .field("switchDelay", &DemoScene::switchDelay)
        .field("loadingSeconds", &DemoScene::loadingSeconds)
        .field("formId", &DemoScene::formId)
        .field("musicId", &DemoScene::musicId)
        .field("progressBar", &DemoScene::progressBar);
}

std::string DemoScene::resPath(int id) {
    switch (id) {
        case Loading: return "scenes/Loading";
        case Lobby: return "scenes/Lobby";
        default: return {};
    }
}

std::string DemoScene::audioPath(int id) {
    switch (id) {
        case 1: return "audio/Click";
        case 2: return "audio/Chime";
        case 3: return "audio/Theme";
        default: return {};
    }
}

void DemoScene::setLaunchTarget(int id) noexcept {
    gLaunchTarget = id;
}

engine::FrameTask DemoScene::LoadSceneObjectAsync() {
    // With no time to fill, the load still takes one frame and leaves the progress alone.
    if (loadingSeconds <= 0.0f) {
        co_await engine::NextFrame{};
        co_return;
    }
    lframe::LScenes& scenes = lframe::LFrame::Scenes();
    co_await scenes.SmoothWait(loadingSeconds, 1.0f);
    // The cast drops the fraction, so a progress of 0.756 logs 75.
    engine::Log::info("Loading bar at {0}%", static_cast<int>(scenes.LoadProgress() * 100.0f));
}

void DemoScene::OnSceneLogicStart() {
    engine::Log::info("Scene {0} started (id {1})", sceneObject().scene().name(), sceneId);
    if (formId != 0) {
        lframe::LForm& forms = lframe::LFrame::Form();
        forms.ResIdToResPath = lframe::FrameFunc<int, std::string>(&DemoForm::resPath);
        forms.ShowUI(formId);
    }
    if (musicId != 0) {
        lframe::LAudio& audio = lframe::LFrame::Audio();
        audio.ResIdToResPath = lframe::FrameFunc<int, std::string>(&DemoScene::audioPath);
        if (audio.AudioPlayer) audio.AudioPlayer->PlayAudio(musicId, lframe::EAudioUsageType::BGM);
    }
    // Comes before the zero test below, so a target of 3 makes an intro whose nextSceneId is 0
    // switch to the lobby; a target of 4 would lead back to the intro and is ignored.
    if (sceneId == Intro && gLaunchTarget != 0 && gLaunchTarget != Intro)
        nextSceneId = gLaunchTarget;
    if (nextSceneId == 0) return;
    lframe::LScenes& scenes = lframe::LFrame::Scenes();
    scenes.ResIdToResPath = lframe::FrameFunc<int, std::string>(&DemoScene::resPath);
    scenes.InterimSceneId = Loading;
    // Assigned, not added, so a later logic's start replaces it instead of logging twice; it
    // captures nothing and so does not depend on this logic still existing when the load ends.
    scenes.OnSceneLoadDone = lframe::FrameAction<>([] {
        engine::Log::info("Arrived at {0}", engine::Engine::instance().activeScene().name());
    });
    DelayCall(lframe::FrameAction<>::Bind(engine::Ref<DemoScene>(this), &DemoScene::switchToNext),
              switchDelay);
}

void DemoScene::OnSceneTick(lframe::STimeInfo) {
    if (engine::Image* bar = progressBar.get())
        bar->setFillAmount(lframe::LFrame::Scenes().LoadProgress());
}

void DemoScene::switchToNext() {
    engine::Log::info("Switching to scene {0} through scene {1}", nextSceneId,
                      lframe::LFrame::Scenes().InterimSceneId);
    lframe::LFrame::Scenes().LoadScene(nextSceneId, true);
}

}  // namespace front
