// DemoScene: the logic of the app's scenes, which show a scene switch through an interim scene:
// "Launch" (the first scene of the packaged scene list) switches to "Intro", the front's screens,
// through "Loading"; "Lobby" is the demo's plain scene (scene files of the scenes bundle).
#pragma once

#include <string>

#include "engine/object/FrameTask.h"
#include "scenes/LBase_SceneLogic.h"

namespace front {

/// One scene logic, configured by the scene file:
/// - `sceneId`: the scene's id (Launch 1, Loading 2, Lobby 3, Intro 4);
/// - `nextSceneId`: when not 0, once the logic has started and `switchDelay` seconds of game
///   time have passed, the scene module switches to that scene through the Loading scene (the
///   logic sets the module's id-to-path table and interim scene first);
/// - `loadingSeconds`: when above 0, loading the scene's objects fills the scene module's
///   progress bar (SmoothWait) over about that many seconds before the logic starts.
/// - `formId`: when not 0, the logic's start opens that demo form (DemoForm) with the form
///   module.
/// - `musicId`: when not 0, the logic's start plays that demo sound (audioPath) as background
///   music with the audio module.
/// Each start logs "Scene {name} started (id {id})"; the end of the switch logs "Arrived at
/// {name}".
///
/// \code
///   {"name": "Launch", "components": [{"type": "DemoScene",
///       "fields": {"sceneId": 1, "nextSceneId": 3, "switchDelay": 1.5}}]}
/// \endcode
class DemoScene : public lframe::LBase_SceneLogic {
public:
    enum Id : int { Launch = 1, Loading = 2, Lobby = 3, Intro = 4 };

    int sceneId = 0;
    int nextSceneId = 0;
    float switchDelay = 0.0f;
    float loadingSeconds = 0.0f;
    int formId = 0;
    int musicId = 0;

    /// The resource path of a demo scene id ("scenes/Lobby"); empty for Launch, which is not
    /// in a bundle, and for unknown ids.
    [[nodiscard]] static std::string resPath(int id);
    /// The asset name of a demo sound id: 1 "audio/Click", 2 "audio/Chime", 3 "audio/Theme";
    /// empty for unknown ids.
    [[nodiscard]] static std::string audioPath(int id);
    /// Makes the Launch scene's logic switch to `id` instead of its `nextSceneId` (0: as the
    /// scene file says). The host sets it from its options before the first scene starts.
    static void setLaunchTarget(int id) noexcept;

    [[nodiscard]] int SceneId() const override { return sceneId; }
    engine::FrameTask LoadSceneObjectAsync() override;

protected:
    void OnSceneLogicStart() override;

private:
    void switchToNext();
};

}  // namespace front
