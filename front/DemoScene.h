// DemoScene: the logic of the app's scenes. "Intro", the front's screens, is the first scene of the
// packaged scene list; asked to, it switches to "Lobby", the framework demo's scene, through the
// interim scene "Loading" (both scene files of the scenes bundle).
#pragma once

#include <string>

#include "engine/object/FrameTask.h"
#include "engine/object/Ref.h"
#include "scenes/LBase_SceneLogic.h"

namespace engine {
class Image;
}

namespace front {

/// One scene logic, configured by the scene file:
/// - `sceneId`: the scene's id (Loading 2, Lobby 3, Intro 4);
/// - `nextSceneId`: when not 0, once the logic has started and `switchDelay` seconds of game
///   time have passed, the scene module switches to that scene through the Loading scene (the
///   logic sets the module's id-to-path table and interim scene first); the Intro scene's logic
///   takes the launch target (setLaunchTarget) instead when one is set;
/// - `loadingSeconds`: when above 0, loading the scene's objects fills the scene module's
///   progress (SmoothWait) over about that many seconds before the logic starts;
/// - `progressBar`: when set, a filled image that shows the scene module's progress
///   (LoadProgress) on every frame the logic is the module's current one, from the first.
/// - `formId`: when not 0, the logic's start opens that demo form (DemoForm) with the form
///   module.
/// - `musicId`: when not 0, the logic's start plays that demo sound (audioPath) as background
///   music with the audio module.
/// Each start logs "Scene {name} started (id {id})"; the end of the switch logs "Arrived at
/// {name}".
///
/// \code
///   {"name": "Intro", "components": [{"type": "DemoScene",
///       "fields": {"sceneId": 4, "nextSceneId": 3, "switchDelay": 1.5}}]}
///   {"name": "Loading", "components": [{"type": "DemoScene",
///       "fields": {"sceneId": 2, "loadingSeconds": 1, "progressBar": {"ref": 7}}}]}
/// \endcode
class DemoScene : public lframe::LBase_SceneLogic {
public:
    enum Id : int { Loading = 2, Lobby = 3, Intro = 4 };

    int sceneId = 0;
    int nextSceneId = 0;
    float switchDelay = 0.0f;
    float loadingSeconds = 0.0f;
    int formId = 0;
    int musicId = 0;
    engine::Ref<engine::Image> progressBar;

    /// The resource path of a demo scene id in the scenes bundle ("scenes/Lobby"); empty for
    /// Intro, which is the packaged first scene, and for unknown ids.
    [[nodiscard]] static std::string resPath(int id);
    /// The asset name of a demo sound id: 1 "audio/Click", 2 "audio/Chime", 3 "audio/Theme";
    /// empty for unknown ids.
    [[nodiscard]] static std::string audioPath(int id);
    /// Makes the Intro scene's logic switch to `id` instead of its `nextSceneId` (0, or Intro
    /// itself: as the scene file says). The host sets it from its options before the first
    /// scene starts.
    static void setLaunchTarget(int id) noexcept;

    [[nodiscard]] int SceneId() const override { return sceneId; }
    engine::FrameTask LoadSceneObjectAsync() override;

protected:
    void OnSceneLogicStart() override;
    void OnSceneTick(lframe::STimeInfo timeInfo) override;

private:
    void switchToNext();
};

}  // namespace front
