// Base of everything that can be attached to a scene object.
#pragma once

#include <string>

#include "engine/object/Object.h"

namespace engine {

class SceneObject;
class Transform;

/// A piece of data or behaviour attached to one scene object, which owns it. Plain components
/// (lights, cameras, renderers) only hold data and get the created/destroyed notifications;
/// behaviours add the per-frame callbacks (see Behaviour.h).
///
/// created runs at once when the component is added to an active object, otherwise on the
/// object's first activation; destroyed runs when the component or its object is destroyed,
/// if created ran. Every component has an enabled flag (setEnabled) that game code and data
/// switch.
///
/// \code
///   class Health : public engine::Component {
///   public:
///       int points = 100;
///   protected:
///       void onCreated() override { engine::Log::info("{0} can be hurt", name()); }
///   };
///   auto& health = *enemy->addComponent<Health>();
///   if (auto* h = enemy->getComponent<Health>()) h->points -= 10;
/// \endcode
class Component : public Object {
public:
    ~Component() override = default;

    /// The scene object that owns this component, and that object's transform.
    /// @{
    [[nodiscard]] SceneObject& sceneObject() const noexcept { return *owner_; }
    [[nodiscard]] Transform& transform() const noexcept;
    /// @}
    /// The owning object's name.
    [[nodiscard]] const std::string& name() const noexcept;
    /// True from destroy() on, before the end-of-frame destroy makes it dead.
    [[nodiscard]] bool isBeingDestroyed() const noexcept { return destroyQueued_ || destroying_; }

    /// Whether the component takes part: a disabled camera, renderer or image is skipped by
    /// whatever uses it; a disabled behaviour gets no per-frame callbacks (see Behaviour.h).
    /// Components start enabled; created/destroyed callbacks run whatever the flag says.
    [[nodiscard]] bool enabled() const noexcept { return enabled_; }
    /// Switches the flag; a change enables or disables a behaviour at once (onEnabled or
    /// onDisabled run when its object is active in its hierarchy). Setting the current value does
    /// nothing.
    void setEnabled(bool enabled);
    /// Enabled, and its object active in its hierarchy.
    [[nodiscard]] bool isActiveAndEnabled() const noexcept;

protected:
    Component() = default;
    /// Called once when the component comes to life: at once when added to an active object,
    /// else on the object's first activation.
    virtual void onCreated() {}
    /// Called when the component or its object is destroyed, if onCreated ran.
    virtual void onDestroyed() {}
    /// After Transform::setParent moved this component's object under another parent.
    virtual void onTransformParentChanged() {}
    /// After a child of this component's object was moved in or out by Transform::setParent,
    /// or changed place among its siblings.
    virtual void onTransformChildrenChanged() {}

private:
    friend class SceneObject;
    friend class Transform;
    friend class Lifecycle;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool destroying_ = false;
    bool destroyQueued_ = false;
    // Set when the type declares RequiredComponents: whether the object keeps everything this
    // component requires once `leaving` is gone.
    bool (*requirementsKeptWithout_)(const SceneObject& object, const Component& leaving) = nullptr;
};

}  // namespace engine
