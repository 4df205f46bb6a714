// DemoScene: the logic of the demo's three scenes, which show a scene switch through an interim
// scene: "Launch" (the first scene of the packaged scene list), "Loading" and "Lobby" (scene
// files in the demo's scenes bundle).
#pragma once

#include <string>

#include "engine/frame/FrameTask.h"
#include "scenes/LBase_SceneLogic.h"

namespace front {

/// One scene logic, configured by the scene file:
/// - `sceneId`: the scene's id (Launch 1, Loading 2, Lobby 3);
/// - `nextSceneId`: when not 0, once the logic has started and `switchDelay` seconds of game
///   time have passed, the scene module switches to that scene through the Loading scene (the
///   logic sets the module's id-to-path table and interim scene first);
/// - `loadingSeconds`: when above 0, loading the scene's objects fills the scene module's
///   progress bar (SmoothWait) over about that many seconds before the logic starts.
/// - `formId`: when not 0, the logic's start opens that demo form (DemoForm) with the form
///   module.
/// Each start logs "Scene {name} started (id {id})"; the end of the switch logs "Arrived at
/// {name}".
///
/// \code
///   {"name": "Launch", "components": [{"type": "DemoScene",
///       "fields": {"sceneId": 1, "nextSceneId": 3, "switchDelay": 1.5}}]}
/// \endcode
class DemoScene : public lframe::LBase_SceneLogic {
public:
    enum Id : int { Launch = 1, Loading = 2, Lobby = 3 };

    int sceneId = 0;
    int nextSceneId = 0;
    float switchDelay = 0.0f;
    float loadingSeconds = 0.0f;
    int formId = 0;

    /// The resource path of a demo scene id ("scenes/Lobby"); empty for Launch, which is not
    /// in a bundle, and for unknown ids.
    [[nodiscard]] static std::string resPath(int id);
    /// A program that names this type only in data calls this once, so that the linker keeps
    /// the type's registration.
    static void keepRegistered();

    [[nodiscard]] int SceneId() const override { return sceneId; }
    engine::FrameTask LoadSceneObjectAsync() override;

protected:
    void OnSceneLogicStart() override;

private:
    void switchToNext();
};

}  // namespace front
