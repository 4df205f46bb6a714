// A scene: the set of scene objects loaded together.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Object.h"

namespace engine {

class SceneObject;

/// Owns its scene objects. The engine always has an active scene (where new objects go) and the
/// kept-alive scene (objects marked to survive scene changes). Scenes are made, loaded, made
/// active and unloaded through the scene manager (scenes/SceneManager.h).
///
/// `ambientLight` is the light that reaches every lit surface from all around while the scene
/// is the active one (the lit shader adds ambient × base colour); a scene file sets it with
/// the member "ambientLight" beside "objects" (a colour: "#334455" or {"r": .., "g": .., ...}).
///
/// A scene is an engine object: once unloaded it reads as destroyed, so a Ref<Scene> kept by game
/// code reads as absent from then on, and isLoaded() is false.
///
/// \code
///   auto& scenes = engine::Engine::instance().sceneManager();
///   engine::Scene& level = scenes.createScene("Level2");
///   scenes.setActiveScene(level);
///   auto door = engine::SceneObject::create("Door");     // goes into Level2
///   engine::Ref<engine::Scene> kept = level;
///   scenes.unloadSceneAsync(level);                      // at the end of the frame: the door is
///                                                        // destroyed, `kept` reads absent
/// \endcode
class Scene final : public Object {
public:
    /// Made by the scene manager, which gives each scene a handle of its own.
    explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    ~Scene() override;

    /// The scene's name, as given when it was made or loaded.
    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    /// The number the scene manager gave this scene, unique among the scenes of the run.
    [[nodiscard]] int handle() const noexcept { return handle_; }
    /// True from creation until the scene is unloaded.
    [[nodiscard]] bool isLoaded() const noexcept { return loaded_; }
    /// The engine's template store (Engine::templateScene()): object templates live there, never
    /// active in their hierarchy, so they run no callbacks and no frame tasks.
    [[nodiscard]] bool holdsTemplates() const noexcept { return holdsTemplates_; }

    /// Dark grey: unlit sides are dim, not black.
    static constexpr Color kDefaultAmbientLight{0.2f, 0.2f, 0.2f, 1.0f};
    /// The scene's ambient light (see above).
    Color ambientLight = kDefaultAmbientLight;

    /// Root objects in order.
    [[nodiscard]] const std::vector<SceneObject*>& rootObjects() const noexcept { return roots_; }
    /// Every object of the scene, roots and descendants.
    [[nodiscard]] std::size_t objectCount() const noexcept { return objects_.size(); }

private:
    friend class SceneObject;
    friend class Lifecycle;
    friend class ObjectRuntime;
    friend class SceneManager;

    void adopt(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> release(SceneObject& object);
    void addRoot(SceneObject& object, std::size_t index = static_cast<std::size_t>(-1));
    void removeRoot(SceneObject& object);
    /// The roots, leaving the scene without any (for destroying them all).
    [[nodiscard]] std::vector<SceneObject*> takeRoots() noexcept {
        return std::exchange(roots_, {});
    }
    /// Unloaded: isLoaded() is false and handles read absent; the memory stays until the end of
    /// the frame, so callbacks of that frame may still look at the name.
    void markUnloaded() noexcept {
        loaded_ = false;
        markDestroyed();
    }

    std::string name_;
    int handle_;
    bool loaded_ = true;
    bool holdsTemplates_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
};

}  // namespace engine
