// The loading of a scene by name, completed on the main thread.
#pragma once

#include <string>
#include <utility>

#include "engine/frame/AsyncOperation.h"
#include "engine/object/Ref.h"
#include "engine/scenes/LoadSceneMode.h"

namespace engine {

class Scene;

/// What SceneManager::loadSceneAsync answers: a wait condition that a frame task co_awaits, with
/// progress (0 when asked, 0.9 once the scene file is at hand, 1 when done) and, once done,
/// either the loaded scene or the reason it could not be loaded (which the engine has logged as
/// an error). It is done no earlier than the next frame's phase Completions.
///
/// \code
///   auto load = engine.sceneManager().loadSceneAsync("Level2");
///   co_await *load;                                  // in a frame task
///   if (!load->succeeded()) co_return;               // load->error() says why
///   engine.sceneManager().setActiveScene(*load->scene());
/// \endcode
class SceneLoadOperation final : public AsyncOperation {
public:
    /// Made by the scene manager for each load; not done until the manager completes it.
    SceneLoadOperation(std::string sceneName, LoadSceneMode mode)
        : sceneName_(std::move(sceneName)), mode_(mode) {}

    /// The name that was asked for.
    [[nodiscard]] const std::string& sceneName() const noexcept { return sceneName_; }
    /// Single (the other scenes unload) or Additive, as asked.
    [[nodiscard]] LoadSceneMode mode() const noexcept { return mode_; }
    /// The loaded scene; absent before the load is done, when it failed, and once the scene has
    /// been unloaded again.
    [[nodiscard]] const Ref<Scene>& scene() const noexcept { return scene_; }
    /// Done, and the scene was loaded.
    [[nodiscard]] bool succeeded() const noexcept { return isDone() && error_.empty(); }
    /// Why the load failed; empty while running and after a success.
    [[nodiscard]] const std::string& error() const noexcept { return error_; }

private:
    friend class SceneManager;

    std::string sceneName_;
    LoadSceneMode mode_;
    Ref<Scene> scene_;
    std::string error_;
};

}  // namespace engine
