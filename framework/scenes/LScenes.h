// LScenes: the scene module. It switches the game from scene to scene by id, directly or
// through an interim (loading) scene, and keeps and ticks the current scene's logic.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/FrameAction.h"
#include "core/LBase_Module.h"
#include "engine/frame/WaitCondition.h"
#include "engine/object/FrameTask.h"
#include "engine/object/Ref.h"
#include "engine/object/Scene.h"
#include "engine/scenes/LoadSceneMode.h"
#include "scenes/LBase_SceneLogic.h"
#include "settings/LDefine.h"
#include "time/STimeInfo.h"

namespace lframe {

/// The load states of the scene module.
using SCENE_LOAD_STATE_T = LDefine::SCENE_LOAD_STATE_T;

/// The scene module (`LFrame::Scenes()`). A scene id names a scene file in a resource bundle
/// through `ResIdToResPath` (id to resource path, "scenes/Lobby"); the scene's name is the last
/// piece of the path.
///
/// A switch, `LoadScene(id, useInterim)`, runs as a frame task on the module's own object:
/// - `LoadProgress` goes to 0; asking for the scene already running or loading logs the error
///   "not allow Load again" and does nothing more;
/// - through the interim scene (`InterimSceneId` not 0 and `useInterim`): `State` 0, the interim
///   scene loads and starts; then every form not on a held layer is hidden, the interim scene's
///   bundle user is given back and every module cleans up (`CleanUpOnSceneChange`);
/// - `State` 1, the target scene loads: its bundle through the resource module (one direct
///   user), then the scene itself, additively; it becomes the active scene (`State` 2) and the
///   scene that was active is unloaded; the new scene's logic, which registered itself when it
///   was created, loads its objects (`LoadSceneObjectAsync`) and starts (`StartSceneLogic`);
/// - the bundle user taken for the previous target scene is given back, so scene bundles do not
///   pile up;
/// - "LoadScene TimeUse {0}" is logged with the real seconds the switch took, and
///   `OnSceneLoadDone` is called.
/// A scene id without a resource path logs the warning "Scene Respath is null id = {0}" and the
/// switch goes on without it. A scene the engine cannot load logs the error "LoadScene failed
/// name = {0}", gives its bundle user back and ends the switch at once (time logged,
/// `OnSceneLoadDone` called) with `RunningSceneID` back on the scene left active, so the same
/// id may be asked for again.
///
/// The module ticks the current scene logic every frame (`SceneTick`, and `SceneLogicTick` while
/// its logic tick is on). A scene logic whose scene is being unloaded stops being `ActiveScene`.
///
/// \code
///   auto& scenes = lframe::LFrame::Scenes();
///   scenes.ResIdToResPath = lframe::FrameFunc<int, std::string>(&SceneIds::ResPath);
///   scenes.InterimSceneId = SceneIds::Loading;
///   scenes.OnSceneLoadDone += lframe::FrameAction<>([] { engine::Log::info("arrived"); });
///   scenes.LoadScene(SceneIds::Lobby, true);   // Loading, then Lobby
/// \endcode
class LScenes : public LBase_Module {
public:
    /// Id of the interim scene; 0: switches never pass through one.
    int InterimSceneId = 0;
    /// Called at the end of every switch.
    FrameAction<> OnSceneLoadDone;
    /// Scenes the engine reported loaded while the module existed, minus those unloaded as a
    /// previous active scene.
    std::vector<engine::Ref<engine::Scene>> mScenes;
    /// LTime's RealTime at the start of the current switch.
    float startLoadTimeStamp = 0.0f;

    [[nodiscard]] SCENE_LOAD_STATE_T State() const noexcept { return mState; }
    void SetState(SCENE_LOAD_STATE_T state) noexcept { mState = state; }
    /// Id of the scene being loaded or shown; 0: none.
    [[nodiscard]] int RunningSceneID() const noexcept { return mRunningSceneID; }
    void SetRunningSceneID(int id) noexcept { mRunningSceneID = id; }
    /// 0 to 1 for a loading screen: 0 at the start of each switch, advanced by SmoothWait.
    [[nodiscard]] float LoadProgress() const noexcept { return mLoadProgress; }
    void SetLoadProgress(float progress) noexcept { mLoadProgress = progress; }
    /// The current scene's logic; absent when there is none.
    [[nodiscard]] const engine::Ref<LBase_SceneLogic>& ActiveScene() const noexcept {
        return mActiveScene;
    }

    /// Starts the switch to `sceneId` (its integer value) and returns at once.
    template <class E>
    requires std::is_enum_v<E>
    void LoadScene(E sceneId, bool useInterim) { LoadScene(static_cast<int>(sceneId), useInterim); }
    /// Starts the switch to `sceneId` as a frame task on the module and returns at once.
    void LoadScene(int sceneId, bool useInterim);
    /// The whole switch.
    engine::FrameTask LoadSceneAsync(int sceneId, bool useInterim);
    /// Loads one scene and starts its logic.
    engine::FrameTask LoadScene(int sceneId);
    /// The clean-up between the interim scene and the target scene.
    engine::FrameTask OnSceneChanged(int sceneId);
    /// Loads the new scene logic's objects, starts the logic, waits a frame.
    engine::FrameTask OnSceneChangedAsync();
    /// Advances LoadProgress towards `waitRate` (at most 1) in random steps of 1 % to 20 % of the
    /// way, waiting in proportion on game time: about (waitRate - LoadProgress)² × `waitSecond`
    /// seconds in all. Ends at once when `waitSecond` is 0 or less.
    engine::FrameTask SmoothWait(float waitSecond, float waitRate);

    /// Registers the current scene's logic (the logic does this itself when created); for the
    /// scene the engine opened at app start it also gives RunningSceneID the logic's SceneId.
    void SetActiveScene(LBase_SceneLogic& scene);
    /// StartSceneLogic of the current scene logic, if there is one.
    void StartActiveSceneLogic();
    /// Asks the engine to unload every scene in mScenes (the list stays as it is).
    void UnloadAll();
    /// Makes a new empty scene "EmptyScene" the active scene; ActiveScene becomes absent.
    void CreateEmptyScene();
    /// Stores the start time of a switch.
    void OnLoadStart();
    /// A full garbage collection, the frame-rate analysis's overflow count reset, and every
    /// module's CleanUpOnSceneChange. The id is not used.
    void CleanUpOnSceneChanged(int nextSceneId);

    /// The engine's scene-loaded callback: the scene joins mScenes and becomes the active scene.
    void OnSceneLoad(engine::Scene& scene, engine::LoadSceneMode mode);
    /// The engine's active-scene-changed callback: State becomes SceneLoaded and the previous
    /// scene, when still loaded, leaves mScenes and is unloaded.
    void OnSceneChanged(engine::Scene& previous, engine::Scene& next);

    void StartLogic() override;
    void Tick(STimeInfo timeInfo) override;
    void TickLogic(STimeInfo timeInfo) override;

protected:
    /// Registers the engine callbacks (for the module's life), makes mSceneLoadDone and makes
    /// sure the time module exists, so that it has sampled the real time when a switch starts.
    void OnLogicInit() override;

private:
    struct SwitchOutcome;

    engine::FrameTask LoadSceneStep(int sceneId, std::shared_ptr<SwitchOutcome> outcome);
    void EndSwitch();

    SCENE_LOAD_STATE_T mState = SCENE_LOAD_STATE_T::SceneLoadingInterim;
    int mRunningSceneID = 0;
    float mLoadProgress = 0.0f;
    engine::Ref<LBase_SceneLogic> mActiveScene;
    /// Keeps a frame task waiting until State is SceneLoaded.
    std::unique_ptr<engine::WaitCondition> mSceneLoadDone;
    /// The id of the scene that became active last through this module (or, at app start, the
    /// first scene's SceneId): where RunningSceneID returns after a failed load.
    int mActiveSceneId = 0;
    /// The resource path of the last target scene, whose bundle user this module holds.
    std::string mTargetResPath;
};

}  // namespace lframe
