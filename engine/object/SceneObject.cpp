/*
 * Implements how scene objects are made, moved between parents and scenes, given components and
 * handed over for destruction. A scene owns its objects through unique pointers, while root lists
 * and the transforms' child lists only link to them, so a move changes the owner and the links in
 * separate steps. A subtree stays within one scene, which the moving code relies on. Activity
 * changes, component callbacks and destruction itself are passed to Lifecycle once the object's
 * own state is up to date.
 */
#include "engine/object/SceneObject.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/log/Log.h"
#include "engine/object/Scene.h"
#include "engine/object/detail/Lifecycle.h"
#include "engine/object/detail/ObjectRuntime.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene& scene)
    : name_(std::move(name)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() = default;

Ref<SceneObject> SceneObject::create(std::string name, SceneObject* parent) {
    SceneDirectory& scenes = ObjectRuntime::instance().scenes();
    // A destroyed parent's memory goes at the end of the frame: a child would point into it.
    if (parent != nullptr && !parent->isAlive()) {
        Log::error("SceneObject.create: the parent of {0} is destroyed; nothing is made", name);
        return {};
    }
    Scene& scene = parent != nullptr ? *parent->scene_ : scenes.sceneForNewObjects();
    // Plain new is used because the constructor is private, out of reach of std::make_unique.
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), scene));
    SceneObject& ref = *object;
    scene.adopt(std::move(object));
    if (parent != nullptr) {
        ref.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.pushBack(ref.transform_);
        // A new object's own flag is true, so its state in the hierarchy is simply its parent's.
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        scene.addRoot(ref);
    }
    return Ref<SceneObject>(ref);
}

Ref<SceneObject> SceneObject::create(std::string name, Scene& scene) {
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), scene));
    SceneObject& ref = *object;
    scene.adopt(std::move(object));
    scene.addRoot(ref);
    ref.activeInHierarchy_ = !scene.holdsTemplates();
    return Ref<SceneObject>(ref);
}

bool SceneObject::isTemplate() const noexcept {
    return scene_->holdsTemplates();
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::error("SceneObject.setLayer: layer {0} is outside 0-31 on {1}", layer, name_);
        return;
    }
    layer_ = layer;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    // Set before the refresh, which receives only the object and so has to read the new flag from
    // it.
    activeSelf_ = active;
    Lifecycle::refreshSubtree(*this);
}

SceneObject* SceneObject::parent() const noexcept {
    Transform* p = transform_.parent();
    return p != nullptr ? &p->sceneObject() : nullptr;
}

void SceneObject::keepAliveAcrossScenes() {
    SceneObject& root = transform_.root().sceneObject();
    Scene& kept = ObjectRuntime::instance().scenes().keptAliveScene();
    if (root.scene_ == &kept) return;
    if (root.isTemplate()) {
        Log::error("{0} is part of an object template and cannot be kept alive", root.name_);
        return;
    }
    // The root leaves its old list first, while scene_ still names the old scene.
    root.scene_->removeRoot(root);
    root.moveSubtreeToScene(kept);
    kept.addRoot(root);
}

bool SceneObject::isKeptAlive() const noexcept {
    // Tolerates a missing runtime or scene directory, so the query answers false instead of
    // throwing.
    ObjectRuntime* runtime = ObjectRuntime::current();
    SceneDirectory* scenes = runtime != nullptr ? runtime->findScenes() : nullptr;
    return scenes != nullptr && scene_ == &scenes->keptAliveScene();
}

SceneObject* SceneObject::findChild(std::string_view nameOrPath) const {
    Transform* t = transform_.find(nameOrPath);
    return t != nullptr ? &t->sceneObject() : nullptr;
}

void SceneObject::addMissingComponent(std::string typeName) {
    // An empty order means entries match components_ one to one, so the first missing entry must
    // write out those indices. Two components, a missing entry and a later component give 0, 1,
    // -1, 2.
    if (entryOrder_.empty())
        for (std::size_t i = 0; i < components_.size(); ++i)
            entryOrder_.push_back(static_cast<int>(i));
    entryOrder_.push_back(-1);
    missingTypes_.push_back(std::move(typeName));
}

std::vector<Component*> SceneObject::componentEntries() const {
    if (missingTypes_.empty()) return components();
    std::vector<Component*> out;
    for (int index : entryOrder_) {
        // Null stands for a missing type only; a destroyed component is left out altogether. With
        // order 0, 1, -1, 2 and component 0 destroyed, the result is component 1, null, component
        // 2.
        if (index < 0) {
            out.push_back(nullptr);
        } else if (static_cast<std::size_t>(index) < components_.size() &&
                   components_[index]->isAlive()) {
            out.push_back(components_[index].get());
        }
    }
    return out;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    // On refusal the unique pointer frees the component on return, so the Ref that addComponent
    // took beforehand reads absent.
    if (destroying_ || !isAlive()) {
        Log::error("addComponent on the destroyed object {0} is ignored", name_);
        return;
    }
    component->owner_ = this;
    Component& ref = *component;
    // The index is taken before the push below, when size() is still the new component's position.
    if (!entryOrder_.empty()) entryOrder_.push_back(static_cast<int>(components_.size()));
    components_.push_back(std::move(component));
    live_.push_back(&ref);
    // Comes last, so that callbacks run from here find the owner set and the component in the
    // lists.
    Lifecycle::attached(ref);
}

void SceneObject::moveSubtreeToScene(Scene& target) {
    // Stopping here skips the descendants too, as they share this object's scene. Root lists are
    // left to the caller.
    if (scene_ == &target) return;
    target.adopt(scene_->release(*this));
    for (Transform* child : transform_.children()) child->sceneObject().moveSubtreeToScene(target);
}

// Unlinks from the old place, changes scene if needed, links to the new place, then refreshes
// activity, which depends on the new ancestors. A null parent makes the object a root of its
// present scene.
void SceneObject::reparent(SceneObject* newParent) {
    if (transform_.parent() == nullptr) {
        scene_->removeRoot(*this);
    } else {
        transform_.detachFromParent();
    }
    if (newParent != nullptr) {
        moveSubtreeToScene(*newParent->scene_);
        transform_.parent_ = &newParent->transform_;
        newParent->transform_.children_.pushBack(transform_);
    } else {
        scene_->addRoot(*this);
    }
    Lifecycle::refreshSubtree(*this);
}

std::size_t SceneObject::rootIndex() const noexcept {
    const auto& roots = scene_->rootObjects();
    // Gives the number of roots when this object is not one of them.
    return static_cast<std::size_t>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void SceneObject::setRootIndex(std::size_t index) {
    // The index applies to the list without this object: moving A among A, B, C, addRoot sees B,
    // C.
    scene_->removeRoot(*this);
    scene_->addRoot(*this, index);
}

namespace {

void requireEngine(const char* what) {
    if (ObjectRuntime::current() == nullptr)
        throw Error(std::string(what) + " needs a running engine");
}

// The class name as written, without its namespaces ("Image", not "engine::Image").
std::string typeName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence the free deleter. If it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Template names stay whole, since the last "::" may lie inside the arguments:
    // "ui::List<ui::Item>" would be cut to "Item>".
    if (name.find('<') == std::string::npos) {
        const std::size_t colon = name.rfind("::");
        if (colon != std::string::npos) name.erase(0, colon + 2);
    }
    return name;
}

// A component that another one on its object requires stays, with an error.
bool refusedAsRequired(const Component& component, const char* what) {
    const Component* dependent = Lifecycle::dependentOn(component);
    if (dependent == nullptr) return false;
    Log::error("{0}: the {1} of {2} is required by its {3}; destroy the {3} first", what,
               typeName(component), component.name(), typeName(*dependent));
    return true;
}

}  // namespace

void destroy(SceneObject& object) {
    requireEngine("destroy");
    Lifecycle::queueDestroy(object);
}

void destroy(Component& component) {
    requireEngine("destroy");
    // Tested before the requirement check, so repeating a destroy is silent and logs no refusal.
    if (!component.isAlive() || component.isBeingDestroyed()) return;
    if (refusedAsRequired(component, "destroy")) return;
    Lifecycle::queueDestroy(component);
}

void destroyImmediate(SceneObject& object) {
    requireEngine("destroyImmediate");
    if (object.isAlive()) Lifecycle::destroyNow(object);
}

void destroyImmediate(Component& component) {
    requireEngine("destroyImmediate");
    if (!component.isAlive() || refusedAsRequired(component, "destroyImmediate")) return;
    Lifecycle::destroyNow(component);
}

}  // namespace engine
