// Internal: the rules that move components through their callbacks. Not for game code.
#pragma once

#include <functional>

#include "engine/object/detail/UpdatePass.h"

namespace engine {

class Behaviour;
class Component;
class SceneObject;

class Lifecycle {
public:
    /// Runs `callback`, logging an exception that escapes it.
    static void guarded(const std::function<void()>& callback);

    /// A component was attached to `owner`.
    static void attached(Component& component);
    /// Brings the component's created/enabled state in line with its object's hierarchy state.
    static void refresh(Component& component);
    /// The object's hierarchy state changed: refresh every component of the subtree, parents
    /// before children; deactivated objects also lose their frame tasks.
    static void refreshSubtree(SceneObject& object);

    /// Runs the destroy callbacks of the subtree, children first, marks everything dead and
    /// hands the memory to the engine's end-of-frame release.
    static void destroyNow(SceneObject& object);
    static void destroyNow(Component& component);
    /// The live component of the same object (not itself being destroyed) that needs
    /// `leaving` (RequiredComponents), or nullptr. Nothing needs it while its object is being
    /// destroyed.
    static const Component* dependentOn(const Component& leaving);
    /// Queues a destroy for the end of the frame (once).
    static void queueDestroy(SceneObject& object);
    static void queueDestroy(Component& component);

    static void start(Behaviour& behaviour);
    /// Takes the behaviour out of one pass.
    static void leavePass(Behaviour& behaviour, detail::UpdatePass pass);
    /// Whether the behaviour's per-frame callbacks run: enabled, active, started.
    static void setUpdatable(Behaviour& behaviour, bool updatable);

private:
    static void tearDown(Component& component);
};

}  // namespace engine
