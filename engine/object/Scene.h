// A scene: the set of scene objects loaded together.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class SceneObject;

/// Owns its scene objects. The engine always has an active scene (where new objects go) and the
/// kept-alive scene (objects marked to survive scene changes).
///
/// \code
///   auto& engine = engine::Engine::instance();
///   engine::Scene& level = engine.createScene("Level2");
///   engine.setActiveScene(level);
///   auto door = engine::SceneObject::create("Door");     // goes into Level2
///   engine.unloadScene(level);                           // destroys the door; another scene
///                                                        // becomes active
/// \endcode
class Scene {
public:
    explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] int handle() const noexcept { return handle_; }
    [[nodiscard]] bool isLoaded() const noexcept { return loaded_; }
    void setLoaded(bool loaded) noexcept { loaded_ = loaded; }
    /// The engine's template store (Engine::templateScene()): object templates live there, never
    /// active in their hierarchy, so they run no callbacks and no frame tasks.
    [[nodiscard]] bool holdsTemplates() const noexcept { return holdsTemplates_; }

    /// Root objects in order.
    [[nodiscard]] const std::vector<SceneObject*>& rootObjects() const noexcept { return roots_; }
    /// Every object of the scene, roots and descendants.
    [[nodiscard]] std::size_t objectCount() const noexcept { return objects_.size(); }

private:
    friend class SceneObject;
    friend class Lifecycle;
    friend class Engine;

    void adopt(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> release(SceneObject& object);
    void addRoot(SceneObject& object, std::size_t index = static_cast<std::size_t>(-1));
    void removeRoot(SceneObject& object);
    /// The roots, leaving the scene without any (for destroying them all).
    [[nodiscard]] std::vector<SceneObject*> takeRoots() noexcept {
        return std::exchange(roots_, {});
    }

    std::string name_;
    int handle_;
    bool loaded_ = true;
    bool holdsTemplates_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
};

}  // namespace engine
