// Internal: what the object model keeps for the running engine. Not for game code.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/object/detail/UpdatePass.h"

namespace engine {

class Behaviour;
class Component;
class DelayedCalls;
class FrameLoop;
class Object;
class Scene;
class SceneObject;
class TaskScheduler;

/// Where objects live, as the object model needs it: the scene manager keeps the scenes and gives
/// them through this (engine/scenes/SceneManager.h).
class SceneDirectory {
public:
    /// The active scene, or while a scene's objects are being created, that scene.
    [[nodiscard]] virtual Scene& sceneForNewObjects() noexcept = 0;
    [[nodiscard]] virtual Scene& keptAliveScene() noexcept = 0;
    [[nodiscard]] virtual Scene& templateScene() noexcept = 0;

protected:
    ~SceneDirectory() = default;
};

/// The object model's side of the frame, made and driven by the engine (engine/Engine.h), which
/// calls its work in the phases the frame gives it: the behaviours waiting for their first frame,
/// the update passes, the deferred destroys, and at the end of the frame the memory of what was
/// destroyed. It also owns the frame tasks and delayed calls of behaviours, and knows, through
/// the scene manager, where new objects go. One exists while an engine does.
class ObjectRuntime {
public:
    /// Frame tasks and delayed calls read the time of `loop`, which outlives this.
    explicit ObjectRuntime(const FrameLoop& loop);
    ~ObjectRuntime();
    ObjectRuntime(const ObjectRuntime&) = delete;
    ObjectRuntime& operator=(const ObjectRuntime&) = delete;

    /// The running engine's, or nullptr.
    [[nodiscard]] static ObjectRuntime* current() noexcept;
    /// The running engine's; throws engine::Error when no engine exists.
    [[nodiscard]] static ObjectRuntime& instance();

    [[nodiscard]] TaskScheduler& tasks() noexcept { return *tasks_; }
    [[nodiscard]] DelayedCalls& delayedCalls() noexcept { return *delayedCalls_; }

    /// Given by the scene manager while it exists (nullptr when it goes).
    void setScenes(SceneDirectory* scenes) noexcept { scenes_ = scenes; }
    /// Throws engine::Error when no scene manager has given its scenes.
    [[nodiscard]] SceneDirectory& scenes();
    /// The scene manager's scenes, or nullptr.
    [[nodiscard]] SceneDirectory* findScenes() noexcept { return scenes_; }

    /// Phase Start: onStart of the behaviours not yet started, those added meanwhile included.
    void startPending();
    /// Phases Update and LateUpdate: the pass's callback of every running behaviour.
    void runUpdates(detail::UpdatePass pass);
    /// The queued destroys, in request order, including ones queued meanwhile.
    void runQueuedDestroys();
    /// Destroys every root of `scene` now, children first, leaving it empty.
    void destroyRoots(Scene& scene);
    /// The end of the frame: compacts the update lists and frees the destroyed objects' memory.
    void releaseDestroyed();
    /// The end of the engine: forgets every list (the objects are gone) and frees what is dead.
    void clear();

private:
    friend class Lifecycle;

    template <detail::UpdatePass Pass>
    void runPass();
    [[nodiscard]] std::vector<Behaviour*>& passList(detail::UpdatePass pass) noexcept {
        return passLists_[static_cast<std::size_t>(pass)];
    }
    [[nodiscard]] std::vector<Behaviour*>& passRunning(detail::UpdatePass pass) noexcept {
        return passRunning_[static_cast<std::size_t>(pass)];
    }

    std::unique_ptr<TaskScheduler> tasks_;
    std::unique_ptr<DelayedCalls> delayedCalls_;
    SceneDirectory* scenes_ = nullptr;
    // Behaviours in the order they were added, one list per pass (update, late update). A
    // behaviour leaves a list when destroyed or when it turns out not to override that callback;
    // its slot is null until the list is compacted at the end of the frame.
    std::array<std::vector<Behaviour*>, detail::kUpdatePassCount> passLists_;
    // Beside each list, slot for slot: the behaviour while it is enabled, active and started,
    // null otherwise. The pass reads only these, in a row, instead of a flag inside every
    // behaviour.
    std::array<std::vector<Behaviour*>, detail::kUpdatePassCount> passRunning_;
    bool passListsHaveHoles_ = false;
    std::vector<Behaviour*> pendingStart_;
    // Deferred destroys, in request order.
    std::vector<Ref<Object>> destroyQueue_;
    // Destroyed objects whose memory is released at the end of the frame.
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
};

}  // namespace engine
