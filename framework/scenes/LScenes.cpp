// LScenes: the switch task and its steps, the engine's scene callbacks, the module's ticks.
#include "scenes/LScenes.h"

#include <algorithm>

#include "core/LFrame.h"
#include "core/LFrameExtension_Callbacks.h"
#include "diagnostics/LFrameAnalyse.h"
#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "engine/scenes/SceneManager.h"
#include "resources/LResource.h"
#include "time/LTime.h"
#include "ui/LForm.h"

namespace lframe {
namespace {

engine::SceneManager& EngineScenes() {
    return engine::Engine::instance().sceneManager();
}

/// The engine's name for the scene of a resource path: its last piece.
std::string SceneNameOf(const std::string& resPath) {
    const std::size_t slash = resPath.find_last_of("/\\");
    return slash == std::string::npos ? resPath : resPath.substr(slash + 1);
}

}  // namespace

/// What one scene load of a switch came to, for the switch that waits on it.
struct LScenes::SwitchOutcome {
    bool loaded = false;  ///< the scene became active and its logic started
    bool failed = false;  ///< the engine could not load it
    std::string resPath;
};

namespace {

/// Waits until the module's State is SceneLoaded.
class SceneLoadDone final : public engine::WaitCondition {
public:
    explicit SceneLoadDone(const LScenes& scenes) : scenes_(scenes) {}
    bool keepWaiting() override { return scenes_.State() != SCENE_LOAD_STATE_T::SceneLoaded; }

private:
    const LScenes& scenes_;
};

}  // namespace

void LScenes::OnLogicInit() {
    // The callbacks stay for the module's life; the handle keeps a late call off a dead module.
    const engine::Ref<LScenes> self(this);
    EngineScenes().addSceneLoaded([self](engine::Scene& scene, engine::LoadSceneMode mode) {
        if (self) self->OnSceneLoad(scene, mode);
    });
    EngineScenes().addActiveSceneChanged([self](engine::Scene& previous, engine::Scene& next) {
        if (self) self->OnSceneChanged(previous, next);
    });
    mSceneLoadDone = std::make_unique<SceneLoadDone>(*this);
    // The switch times itself on the time module's RealTime, which is sampled in that module's
    // tick: made only by the first switch, it would read 0 there and the switch would report
    // the time since the app started.
    LFrame::Time();
}

void LScenes::StartLogic() {
    StartActiveSceneLogic();
}

void LScenes::Tick(STimeInfo timeInfo) {
    if (mActiveScene) mActiveScene->SceneTick(timeInfo);
}

void LScenes::TickLogic(STimeInfo timeInfo) {
    if (mActiveScene) mActiveScene->SceneLogicTick(timeInfo);
}

// The switch ---------------------------------------------------------------------------------

void LScenes::LoadScene(int sceneId, bool useInterim) {
    startTask(LoadSceneAsync(sceneId, useInterim));
}

engine::FrameTask LScenes::LoadSceneAsync(int sceneId, bool useInterim) {
    mLoadProgress = 0.0f;
    if (mRunningSceneID == sceneId) {
        engine::Log::error("not allow Load again");
        co_return;
    }
    OnLoadStart();
    auto outcome = std::make_shared<SwitchOutcome>();
    if (InterimSceneId != 0 && useInterim) {
        mState = SCENE_LOAD_STATE_T::SceneLoadingInterim;
        mRunningSceneID = InterimSceneId;
        co_await LoadSceneStep(InterimSceneId, outcome);
        if (outcome->failed) {
            EndSwitch();
            co_return;
        }
        co_await OnSceneChanged(sceneId);
    }
    mState = SCENE_LOAD_STATE_T::SceneLoading;
    mRunningSceneID = sceneId;
    *outcome = {};
    co_await LoadSceneStep(sceneId, outcome);
    if (outcome->loaded) {
        // The target is active with its own bundle user: the one of the scene left goes back.
        if (!mTargetResPath.empty()) LFrame::Resource().ReleaseAsset(mTargetResPath);
        mTargetResPath = outcome->resPath;
    }
    EndSwitch();
}

void LScenes::EndSwitch() {
    engine::Log::info("LoadScene TimeUse {0}", LFrame::Time().RealTime - startLoadTimeStamp);
    LFrameExtension::DoFrameAction(OnSceneLoadDone);
}

engine::FrameTask LScenes::LoadScene(int sceneId) {
    return LoadSceneStep(sceneId, std::make_shared<SwitchOutcome>());
}

engine::FrameTask LScenes::LoadSceneStep(int sceneId, std::shared_ptr<SwitchOutcome> outcome) {
    const std::string resPath = LFrameExtension::DoFrameFunc(ResIdToResPath, sceneId);
    if (resPath.empty()) {
        engine::Log::warning("Scene Respath is null id = {0}", sceneId);
        co_return;
    }
    // The scene's bundle, with its dependencies, and one direct user on it; no asset is taken.
    const std::shared_ptr<LAssetRequest> request = LFrame::Resource().LoadAssetAsync(resPath);
    co_await *request;
    const std::string sceneName = SceneNameOf(resPath);
    const std::shared_ptr<engine::SceneLoadOperation> load =
        EngineScenes().loadSceneAsync(sceneName);
    co_await *load;
    if (!load->succeeded()) {
        engine::Log::error("LoadScene failed name = {0}", sceneName);
        LFrame::Resource().ReleaseAsset(resPath);
        mRunningSceneID = mActiveSceneId;
        outcome->failed = true;
        co_return;
    }
    co_await *mSceneLoadDone;
    mActiveSceneId = sceneId;
    co_await OnSceneChangedAsync();
    outcome->loaded = true;
    outcome->resPath = resPath;
}

engine::FrameTask LScenes::OnSceneChangedAsync() {
    const engine::Ref<LBase_SceneLogic> logic = mActiveScene;
    if (logic) {
        // Hosted by the logic, so it ends early when the logic is destroyed.
        co_await logic->startTask(logic->LoadSceneObjectAsync());
        if (logic) logic->StartSceneLogic();
    }
    co_await engine::NextFrame{};
}

engine::FrameTask LScenes::OnSceneChanged(int sceneId) {
    LFrame::Form().CloseAll(nullptr);
    const std::string resPath = LFrameExtension::DoFrameFunc(ResIdToResPath, mRunningSceneID);
    if (resPath.empty()) co_return;
    LFrame::Resource().ReleaseAsset(resPath);
    CleanUpOnSceneChanged(sceneId);
    co_await engine::NextFrame{};
}

engine::FrameTask LScenes::SmoothWait(float waitSecond, float waitRate) {
    if (waitSecond <= 0.0f) co_return;
    const float span = waitRate - mLoadProgress;
    // Progress stops at 1: a rate above it would otherwise keep the task waiting for ever.
    while (mLoadProgress < waitRate && mLoadProgress < 1.0f) {
        const float r = engine::Random::range(0.01f, 0.2f);
        mLoadProgress = std::clamp(mLoadProgress + r * span, 0.0f, 1.0f);
        co_await engine::WaitForSeconds{span * (r * span * waitSecond)};
    }
}

// Scenes and logic ---------------------------------------------------------------------------

void LScenes::SetActiveScene(LBase_SceneLogic& scene) {
    mActiveScene = &scene;
    if (mRunningSceneID == 0) {
        mRunningSceneID = scene.SceneId();
        mActiveSceneId = mRunningSceneID;
    }
}

void LScenes::StartActiveSceneLogic() {
    if (mActiveScene) mActiveScene->StartSceneLogic();
}

void LScenes::UnloadAll() {
    // A copy: an unload refused or ended meanwhile must not disturb the walk.
    const std::vector<engine::Ref<engine::Scene>> scenes = mScenes;
    for (const auto& scene : scenes)
        if (scene) static_cast<void>(EngineScenes().unloadSceneAsync(*scene));
}

void LScenes::CreateEmptyScene() {
    engine::Scene& empty = EngineScenes().createScene("EmptyScene");
    mActiveScene.reset();
    EngineScenes().setActiveScene(empty);
}

void LScenes::OnLoadStart() {
    startLoadTimeStamp = LFrame::Time().RealTime;
}

void LScenes::CleanUpOnSceneChanged(int nextSceneId) {
    static_cast<void>(nextSceneId);
    engine::SceneManager::collectGarbage();
    LFrameAnalyse::mFPSPverflowCount = 0;
    LFrame::CleanUpOnSceneChange();
}

void LScenes::OnSceneLoad(engine::Scene& scene, engine::LoadSceneMode mode) {
    static_cast<void>(mode);
    mScenes.emplace_back(scene);
    EngineScenes().setActiveScene(scene);
}

void LScenes::OnSceneChanged(engine::Scene& previous, engine::Scene& next) {
    static_cast<void>(next);
    mState = SCENE_LOAD_STATE_T::SceneLoaded;
    if (!previous.isLoaded()) return;
    std::erase_if(mScenes,
                  [&](const engine::Ref<engine::Scene>& s) { return s.get() == &previous; });
    // A logic whose scene is going must not be started or ticked again.
    if (mActiveScene && &mActiveScene->sceneObject().scene() == &previous) mActiveScene.reset();
    static_cast<void>(EngineScenes().unloadSceneAsync(previous));
}

}  // namespace lframe
