// Scene objects: named nodes of a scene with a transform and components.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/object/detail/ComponentCast.h"

namespace engine {

class Scene;

/// A node of a scene: name, own active flag, render layer (0–31), tag, transform and components.
/// It belongs to one scene, or to the kept-alive scene once keepAliveAcrossScenes() is called on
/// its root.
///
/// Objects are made with SceneObject::create() and destroyed with engine::destroy() (at the end of
/// the frame) or engine::destroyImmediate(). Destroying an object destroys its subtree, children
/// first; each component gets onDisabled (when it was enabled) and onDestroyed.
///
/// \code
///   auto player = engine::SceneObject::create("Player");
///   auto mover = player->addComponent<Mover>();   // engine::Ref<Mover>
///   auto weapon = engine::SceneObject::create("Weapon", player.get());
///   if (auto* w = player->getComponentInChildren<Weapon>()) w->fire();
///   engine::destroy(*player);
/// \endcode
class SceneObject final : public Object {
public:
    /// Makes an active object at the root of the engine's active scene, or under `parent`
    /// (local placement zero) in the parent's scene. A destroyed parent is refused: an error is
    /// logged and the handle is absent.
    static Ref<SceneObject> create(std::string name = "SceneObject", SceneObject* parent = nullptr);
    /// Makes an active object at the root of `scene` (the engine's template store included: an
    /// object made there is an object template's, inactive in its hierarchy).
    static Ref<SceneObject> create(std::string name, Scene& scene);

    ~SceneObject() override;

    /// The object's name (not unique: findChild takes the first match).
    /// @{
    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    /// @}
    /// A free label for game code ("Untagged" for a new object); compareTag tests it.
    /// @{
    [[nodiscard]] const std::string& tag() const noexcept { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool compareTag(std::string_view tag) const noexcept { return tag_ == tag; }

    /// @}
    /// 0 to 31.
    [[nodiscard]] int layer() const noexcept { return layer_; }
    /// Other values than 0 to 31 are refused with an error and the layer stays.
    void setLayer(int layer);

    /// The object's own active flag, whatever its ancestors' (true for a new object).
    [[nodiscard]] bool activeSelf() const noexcept { return activeSelf_; }
    /// Active itself and every ancestor active.
    [[nodiscard]] bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
    /// Changing it runs created/enabled/disabled callbacks across the subtree whose hierarchy
    /// state changes; deactivation also ends the frame tasks hosted there.
    void setActive(bool active);

    /// The object's placement in its hierarchy, which it always has.
    /// @{
    [[nodiscard]] Transform& transform() noexcept { return transform_; }
    [[nodiscard]] const Transform& transform() const noexcept { return transform_; }
    /// @}
    /// The parent object, or nullptr at the root of its scene.
    [[nodiscard]] SceneObject* parent() const noexcept;
    /// The scene the object belongs to.
    [[nodiscard]] Scene& scene() const noexcept { return *scene_; }
    /// Part of an object template (it lives in the engine's template store).
    [[nodiscard]] bool isTemplate() const noexcept;

    /// Moves this object's root to the kept-alive scene, which scene changes never unload.
    /// Refused with an error for an object of a template; throws engine::Error when no engine
    /// exists.
    void keepAliveAcrossScenes();
    /// Whether the object is in the kept-alive scene (false while no engine exists).
    [[nodiscard]] bool isKeptAlive() const noexcept;

    /// A child by name, or a descendant by "a/b/c" path, inactive ones included.
    [[nodiscard]] SceneObject* findChild(std::string_view nameOrPath) const;

    /// Adds a new T made from `args`. When T names components it needs (a `RequiredComponents`
    /// member type, see below), those it does not find on this object are added first. A
    /// destroyed object refuses it (an error is logged and the component is freed at once), so
    /// the result is a handle: absent when refused, or when the component's own onCreated
    /// destroyed it. `*object->addComponent<T>()` gives the component itself and throws
    /// DeadReferenceError instead of handing out a refused one.
    template <class T, class... Args>
    Ref<T> addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        // A refused component needs nothing added for it (attach logs the refusal once).
        if constexpr (requires { typename T::RequiredComponents; })
            if (!destroying_ && isAlive()) T::RequiredComponents::addMissing(*this);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        if constexpr (requires { typename T::RequiredComponents; })
            component->requirementsKeptWithout_ = &T::RequiredComponents::keptWithout;
        Ref<T> ref(*component);
        attach(std::move(component));
        return ref;
    }

    /// The first live component of type T (or derived, or implementing T) on this object, or
    /// nullptr. Each component costs a pointer compare, not a walk of its class hierarchy.
    template <class T>
    [[nodiscard]] T* getComponent() const {
        for (Component* c : live_)
            if (T* t = detail::componentCast<T>(c)) return t;
        return nullptr;
    }
    /// Every live component of type T (or derived, or implementing T) on this object, in the
    /// order they were added.
    template <class T>
    [[nodiscard]] std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (Component* c : live_)
            if (T* t = detail::componentCast<T>(c)) out.push_back(t);
        return out;
    }
    /// Searches this object, then its descendants depth first. Inactive objects are skipped
    /// unless `includeInactive`.
    template <class T>
    [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->sceneObject().template getComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    /// Every such component on this object and its descendants, depth first, inactive objects
    /// skipped unless `includeInactive`.
    template <class T>
    [[nodiscard]] std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    /// Searches this object, then its ancestors. Inactive objects are skipped unless
    /// `includeInactive`.
    template <class T>
    [[nodiscard]] T* getComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o != nullptr; o = o->parent())
            if (includeInactive || o->activeInHierarchy_)
                if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    /// All live components, in the order they were added (destroyed ones left out). The list is
    /// the object's own, valid until its components change: to go through it while code that
    /// may add or destroy components runs (their callbacks), take a copy.
    [[nodiscard]] const std::vector<Component*>& components() const noexcept { return live_; }

    /// Records a component entry whose type could not be made (an object template naming a type
    /// the component registry does not know). The entry reads as absent in componentEntries().
    void addMissingComponent(std::string typeName);
    /// Every component entry in order, with nullptr where an entry is missing.
    [[nodiscard]] std::vector<Component*> componentEntries() const;
    /// Type names of the missing entries, in order.
    [[nodiscard]] const std::vector<std::string>& missingComponentTypes() const noexcept {
        return missingTypes_;
    }

private:
    friend class Transform;
    friend class Scene;
    friend class Lifecycle;
    friend class ObjectRuntime;

    SceneObject(std::string name, Scene& scene);

    void attach(std::unique_ptr<Component> component);
    void reparent(SceneObject* newParent);
    void moveSubtreeToScene(Scene& scene);
    [[nodiscard]] std::size_t rootIndex() const noexcept;
    void setRootIndex(std::size_t index);
    void refreshHierarchyActivity();

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : getComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children())
            child->sceneObject().template collectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool destroying_ = false;
    Scene* scene_;
    std::size_t sceneSlot_ = 0;  // index in the scene's object list
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // The live ones among them, in order: what components() and the lookups go through.
    std::vector<Component*> live_;
    // Positions in the entry order: entryOrder_[i] is an index into components_, or -1 for a
    // missing entry. Empty while the object has no missing entries.
    std::vector<int> entryOrder_;
    std::vector<std::string> missingTypes_;
};

/// What a component needs beside it on its object: declare it in the component's class and
/// addComponent adds the ones missing before the component itself.
///
/// While the component lives, destroy() and destroyImmediate() refuse to take away the last
/// live component of a type it requires: they log one error naming both types and change
/// nothing. Destroy the dependent component first (destroy() in the same frame is enough), then
/// the one it required. Destroying the whole object is never refused.
///
/// \code
///   class Image : public engine::Component {
///   public:
///       using RequiredComponents = engine::RequiredComponents<CanvasRenderer>;
///   };
/// \endcode
template <class... Required>
struct RequiredComponents {
    /// Adds to `object` each required type it has no live component of, in the listed order.
    static void addMissing(SceneObject& object) {
        ((object.getComponent<Required>() == nullptr ? void(object.addComponent<Required>())
                                                     : void()),
         ...);
    }
    /// Whether `object` still has one live component of each required type without `leaving`.
    static bool keptWithout(const SceneObject& object, const Component& leaving) {
        return (keptOne<Required>(object, leaving) && ...);
    }

private:
    template <class R>
    static bool keptOne(const SceneObject& object, const Component& leaving) {
        if (detail::componentCast<R>(const_cast<Component*>(&leaving)) == nullptr) return true;
        for (Component* c : object.components())
            if (c != &leaving && !c->isBeingDestroyed() && detail::componentCast<R>(c) != nullptr)
                return true;
        return false;
    }
};

/// Destroys at the end of the current frame (phase EndOfFrame). Handles keep reading live until
/// then.
void destroy(SceneObject& object);
void destroy(Component& component);
/// Destroys now: callbacks run and handles read absent before this returns. The memory is kept
/// until the end of the frame, so code of the destroyed object still on the stack stays safe.
void destroyImmediate(SceneObject& object);
void destroyImmediate(Component& component);

}  // namespace engine
