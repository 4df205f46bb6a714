// Cloning object trees through the component registry's descriptions.
#include "engine/assets/Instantiate.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/detail/UnclaimedComponent.h"
#include "engine/log/Log.h"
#include "engine/object/Component.h"
#include "engine/object/SceneObject.h"
#include "engine/object/detail/ObjectRuntime.h"

namespace engine {
namespace {

// Copies a live tree in two passes, so that references inside it can be redirected to the copies.
// copyTree builds the objects and components and records each original beside its copy. cloneTree
// then places the root, has copyFields copy the values through the registered field descriptions,
// and activates the root last. During the field pass the Cloner is itself the context, and cloneOf
// answers from the recorded map, with null for something outside the tree. A Cloner serves one
// clone, as its map and pair list are not cleared.
class Cloner final : public CloneContext {
public:
    SceneObject& copyTree(const SceneObject& source, SceneObject* parent, bool isRoot) {
        // Taken first: a copy made under its own original must not be copied again.
        const auto kids = source.transform().children();
        const std::vector<Transform*> children(kids.begin(), kids.end());
        std::string name = isRoot ? source.name() + "(Clone)" : source.name();
        Ref<SceneObject> made =
            parent != nullptr
                ? SceneObject::create(std::move(name), parent)
                : SceneObject::create(std::move(name),
                                      ObjectRuntime::instance().scenes().sceneForNewObjects());
        SceneObject& copy = *made;
        // The root stays inactive until every field is set; below it, nothing can run anyway.
        copy.setActive(isRoot ? false : source.activeSelf());
        copy.setLayer(source.layer());
        copy.setTag(source.tag());
        const Transform& from = source.transform();
        Transform& to = copy.transform();
        to.setLocalPosition(from.localPosition());
        to.setLocalRotation(from.localRotation());
        to.setLocalScale(from.localScale());
        // Objects go into the same map as components, because a field can refer to either.
        map_[&source] = &copy;

        std::vector<Component*> claimed;
        std::size_t missing = 0;
        // missing counts the null entries passed so far, so the second null entry takes name 1 of
        // missingComponentTypes(). That list must therefore be in entry order; at() throws if it
        // is too short.
        for (Component* entry : source.componentEntries()) {
            if (entry == nullptr) {
                copy.addMissingComponent(source.missingComponentTypes().at(missing++));
                continue;
            }
            const ComponentType* type = ComponentRegistry::typeOf(*entry);
            if (type == nullptr || !type->canCreate()) {
                Log::error(
                    "instantiate: a component of {0} ({1}) is not a registered type and "
                    "is left out of the copy",
                    source.name(), typeid(*entry).name());
                continue;
            }
            // claimed lists the components of this copy that are already paired with an original.
            // A component returned here is used as it is, and addTo runs only when there is none.
            Component* component = detail::unclaimedComponent(copy, *type, claimed);
            if (component == nullptr) component = type->addTo(copy);
            // An entry with no copy gets no map record and no pair, so cloneOf gives null for it
            // and copyFields passes it by.
            if (component == nullptr) continue;
            claimed.push_back(component);
            map_[entry] = component;
            pairs_.emplace_back(entry, component, type);
        }
        for (const Transform* child : children) copyTree(child->sceneObject(), &copy, false);
        return copy;
    }

    // Must wait until copyTree has finished the whole tree: a field may refer to an object further
    // on, whose copy is only then in the map.
    void copyFields() {
        for (auto& [from, to, type] : pairs_) {
            to->setEnabled(from->enabled());
            for (const ComponentField* field : type->fields()) field->copy(*from, *to, *this);
        }
    }

    Object* cloneOf(const Object& original) const override {
        auto it = map_.find(&original);
        return it != map_.end() ? it->second : nullptr;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
    std::vector<std::tuple<const Component*, Component*, const ComponentType*>> pairs_;
};

// The copy must already be under its parent, because world values are set here. At a scene root
// the parent scale counts as 1, so the world scale becomes the local one.
void place(const SceneObject& original, SceneObject& copy, SceneObject* parent, bool keepWorld) {
    const Transform& from = original.transform();
    Transform& to = copy.transform();
    if (parent != nullptr && !keepWorld) return;  // the local values are already the original's
    to.setPosition(from.position());
    to.setRotation(from.rotation());
    const glm::vec3 world = from.lossyScale();
    const glm::vec3 parentScale =
        parent != nullptr ? parent->transform().lossyScale() : glm::vec3(1);
    // Turns a world scale into a local one, axis by axis: 6 under a parent scale of 2 gives 3. A
    // parent axis of 0 cannot be divided by, so 6 stays 6.
    auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
    to.setLocalScale({divide(world.x, parentScale.x), divide(world.y, parentScale.y),
                      divide(world.z, parentScale.z)});
}

SceneObject* cloneTree(const SceneObject& original, SceneObject* parent, bool keepWorld,
                       Cloner& cloner) {
    // Both checks come before anything is created, so a refused call leaves no partial copy.
    if (!original.isAlive()) {
        Log::error("instantiate: the original has been destroyed");
        return nullptr;
    }
    if (parent != nullptr && !parent->isAlive()) {
        Log::error("instantiate: the parent of {0}'s copy has been destroyed", original.name());
        return nullptr;
    }
    SceneObject& copy = cloner.copyTree(original, parent, true);
    place(original, copy, parent, keepWorld);
    cloner.copyFields();
    copy.setActive(original.activeSelf());
    return &copy;
}

}  // namespace

Ref<SceneObject> instantiate(const SceneObject& original, SceneObject* parent,
                             bool keepWorldPlacement) {
    Cloner cloner;
    return Ref<SceneObject>(cloneTree(original, parent, keepWorldPlacement, cloner));
}

Component* instantiateComponent(const Component& original, SceneObject* parent,
                                bool keepWorldPlacement) {
    // Tested here as well as in cloneTree, because the component is asked for its object before
    // cloneTree can check anything.
    if (!original.isAlive()) {
        Log::error("instantiate: the original has been destroyed");
        return nullptr;
    }
    Cloner cloner;
    if (cloneTree(original.sceneObject(), parent, keepWorldPlacement, cloner) == nullptr)
        return nullptr;
    Object* copy = cloner.cloneOf(original);
    auto* component = dynamic_cast<Component*>(copy);
    // The copy has been activated by now, so a callback may already have destroyed the component.
    // One that was left out of the copy is null here too.
    return component != nullptr && component->isAlive() ? component : nullptr;
}

}  // namespace engine
