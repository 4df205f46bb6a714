// LBase_SceneLogic: the base of the one logic component each scene carries.
#pragma once

#include "core/LBehaviour.h"
#include "engine/object/FrameTask.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"
#include "time/STimeInfo.h"

namespace lframe {

/// A scene's logic. Derive one class per scene, put it on an object of the scene file, and
/// override the hooks:
/// - `SceneId`: the id of the scene; the scene module takes it as `RunningSceneID` for the scene
///   the engine opens at app start;
/// - `OnSceneLogicInit`: when the component is created with its scene, after it has registered
///   itself as the scene module's `ActiveScene`;
/// - `LoadSceneObjectAsync`: a frame task that loads the scene's objects once the scene has
///   loaded and become active (the default waits one frame); it ends early when the component
///   is destroyed;
/// - `OnSceneLogicStart`: at the end of `StartSceneLogic`, which the scene module runs after
///   `LoadSceneObjectAsync` (and the frame root for the first scene and after a restart). It
///   makes the scene's root objects "UIRoot" (where forms go) and "EffectRoot", makes the form
///   module forget its group canvases and gives the camera module the engine's main camera
///   (engine::Camera::main(); without one the UI camera stands in) first;
/// - `OnSceneTick` / `OnSceneLogicTick`: every frame while this is the scene module's
///   `ActiveScene` (the logic tick while the module's logic tick is on, with its scale);
/// - `OnSceneLogicDestroy`: when destroyed with its scene, unless the camera module has already
///   been destroyed (the app ending); a camera module never made does not count as gone.
///
/// \code
///   class LobbyLogic : public lframe::LBase_SceneLogic {
///   public:
///       int SceneId() const override { return SceneIds::Lobby; }
///   protected:
///       engine::FrameTask LoadSceneObjectAsync() override {
///           co_await LoadHeroes();                         // before the logic starts
///       }
///       void OnSceneLogicStart() override { ShowLobbyMenu(UIRoot()); }
///       void OnSceneTick(lframe::STimeInfo time) override { clouds_.Drift(time.ElapseSecond()); }
///   };
/// \endcode
class LBase_SceneLogic : public LBehaviour {
public:
    /// The node of this scene's "UIRoot" object; nullptr before StartSceneLogic and once the
    /// object is gone.
    [[nodiscard]] engine::Transform* UIRoot() const noexcept { return NodeOf(mUIRoot); }
    void SetUIRoot(engine::Transform* node) noexcept { mUIRoot = ObjectOf(node); }
    /// The node of this scene's "EffectRoot" object, as UIRoot.
    [[nodiscard]] engine::Transform* EffectRoot() const noexcept { return NodeOf(mEffectRoot); }
    void SetEffectRoot(engine::Transform* node) noexcept { mEffectRoot = ObjectOf(node); }

    /// The scene's id; 0 unless the scene's class says otherwise.
    [[nodiscard]] virtual int SceneId() const { return 0; }

    /// Makes "UIRoot" and "EffectRoot" in the active scene (a second call makes a second pair and
    /// points the properties at it), resets the form module's group canvases, gives the camera
    /// module the main camera, then runs OnSceneLogicStart.
    void StartSceneLogic();
    /// OnSceneTick with `timeInfo`.
    void SceneTick(STimeInfo timeInfo) { OnSceneTick(timeInfo); }
    /// OnSceneLogicTick with `timeInfo`.
    void SceneLogicTick(STimeInfo timeInfo) { OnSceneLogicTick(timeInfo); }

    /// Loads the scene's objects before the logic starts; the default waits one frame.
    virtual engine::FrameTask LoadSceneObjectAsync();

protected:
    LBase_SceneLogic() = default;

    virtual void OnSceneLogicInit() {}
    virtual void OnSceneLogicStart() {}
    virtual void OnSceneLogicDestroy() {}
    virtual void OnSceneTick(STimeInfo timeInfo) { static_cast<void>(timeInfo); }
    virtual void OnSceneLogicTick(STimeInfo timeInfo) { static_cast<void>(timeInfo); }

    /// Registers with the scene module, then OnSceneLogicInit.
    void OnLogicInit() override;
    void OnLogicStart() override {}
    /// OnSceneLogicDestroy, unless the camera module is already gone.
    void OnLogicDestroy() override;

private:
    static engine::Transform* NodeOf(const engine::Ref<engine::SceneObject>& object) noexcept {
        engine::SceneObject* o = object.get();
        return o != nullptr ? &o->transform() : nullptr;
    }
    static engine::Ref<engine::SceneObject> ObjectOf(engine::Transform* node) noexcept {
        return node != nullptr ? engine::Ref<engine::SceneObject>(&node->sceneObject())
                               : engine::Ref<engine::SceneObject>();
    }
    /// Whether the frame root's camera module has been destroyed; asking never creates it.
    static bool CameraModuleGone();

    engine::Ref<engine::SceneObject> mUIRoot;
    engine::Ref<engine::SceneObject> mEffectRoot;
};

}  // namespace lframe
