// LFrameExtension scene-object and component helpers.
#include "tools/LFrameExtension_SceneObject.h"

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace lframe::LFrameExtension {

namespace {

// The target's object and its active descendants, parents before children.
void CollectActive(engine::SceneObject& object, std::vector<engine::SceneObject*>& out) {
    // An inactive object ends the walk for its whole branch, so nothing below it is collected. If
    // the starting object is inactive, the list stays empty.
    if (!object.activeInHierarchy()) return;
    out.push_back(&object);
    for (engine::Transform* child : object.transform().children())
        CollectActive(child->sceneObject(), out);
}

// Unlike CollectActive this has no activity check, so hidden branches get the layer too.
void SetLayerRecursive(engine::SceneObject& object, int layer) {
    object.setLayer(layer);
    for (engine::Transform* child : object.transform().children())
        SetLayerRecursive(child->sceneObject(), layer);
}

// `dir` works as a mask: only whether a component is zero matters, not its sign or size. With
// value (1, 2, 3) and val 5, both (0, 1, 0) and (0, -2, 0) give (1, 5, 3).
glm::vec3 SetAxes(glm::vec3 value, float val, const glm::vec3& dir) {
    for (int i = 0; i < 3; ++i)
        if (dir[i] != 0.0f) value[i] = val;
    return value;
}

// The same mask as in SetAxes, but adding: (10, 20, 30) with val 5 and dir (0, -1, 0) becomes (10,
// 25, 30). To subtract, val must be negative, since the sign of `dir` is ignored.
glm::vec3 AddAxes(glm::vec3 value, float val, const glm::vec3& dir) {
    for (int i = 0; i < 3; ++i)
        if (dir[i] != 0.0f) value[i] += val;
    return value;
}

// The first match in the object's component order wins when several components fit the type.
engine::Component* FindByTypeName(engine::SceneObject& object, const engine::ComponentType& type) {
    for (engine::Component* component : object.components())
        if (type.describes(*component)) return component;
    return nullptr;
}

}  // namespace

bool IsSceneObject(const Target& target) {
    return dynamic_cast<engine::SceneObject*>(target.get()) != nullptr;
}

bool IsComponent(const Target& target) {
    return dynamic_cast<engine::Component*>(target.get()) != nullptr;
}

// Most helpers here resolve their target through this function. A null pointer passes both casts
// as null, so an absent target ends at the final return without a check of its own.
engine::SceneObject* ToSceneObject(const Target& target) {
    engine::Object* object = target.get();
    if (auto* sceneObject = dynamic_cast<engine::SceneObject*>(object)) return sceneObject;
    if (auto* component = dynamic_cast<engine::Component*>(object))
        return &component->sceneObject();
    return nullptr;
}

engine::Transform* ToTransform(const Target& target) {
    engine::SceneObject* object = ToSceneObject(target);
    return object != nullptr ? &object->transform() : nullptr;
}

engine::Renderer* ToRenderer(const Target& target) {
    // Testing the target first matters when its object carries several renderers: the caller gets
    // the very one passed in, not whichever the object lookup finds.
    if (auto* renderer = dynamic_cast<engine::Renderer*>(target.get())) return renderer;
    engine::SceneObject* object = ToSceneObject(target);
    return object != nullptr ? object->getComponent<engine::Renderer>() : nullptr;
}

void DoSetActive(const Target& target, bool state) {
    engine::SceneObject* object = ToSceneObject(target);
    // The comparison uses the object's own flag, not its state in the hierarchy. An object that is
    // switched on below an inactive parent therefore counts as active already, and a call with
    // true leaves it alone.
    if (object != nullptr && object->activeSelf() != state) object->setActive(state);
}

// The target is cast here instead of going through ToSceneObject, because that would turn a
// component into its object and destroy the whole object rather than the one component.
void DoDestroy(const Target& target) {
    engine::Object* object = target.get();
    if (auto* sceneObject = dynamic_cast<engine::SceneObject*>(object))
        engine::destroy(*sceneObject);
    else if (auto* component = dynamic_cast<engine::Component*>(object))
        engine::destroy(*component);
}

void DoDestroyChild(const Target& target, bool isEditor) {
    engine::SceneObject* root = ToSceneObject(target);
    if (root == nullptr) return;
    std::vector<engine::SceneObject*> objects;
    // The whole list is gathered before anything is destroyed, so the walk never runs over child
    // lists that are changing.
    CollectActive(*root, objects);
    // From the last to the first, so that descendants go before their parents; index 0 is the
    // target itself. Handles, because an immediate destroy of one takes its subtree with it.
    std::vector<engine::Ref<engine::SceneObject>> handles(objects.begin(), objects.end());
    // The test compares i before lowering it, so the body sees size - 1 down to 1: three entries
    // give 2, then 1. With an empty list or the target alone the body does not run, and the
    // unsigned index is not used after it wraps.
    for (std::size_t i = handles.size(); i-- > 1;) {
        engine::SceneObject* object = handles[i].get();
        if (object == nullptr) continue;
        if (isEditor)
            engine::destroyImmediate(*object);
        else
            engine::destroy(*object);
    }
}

void DoSetLayer(const Target& target, int layer, bool isRecursive) {
    engine::SceneObject* object = ToSceneObject(target);
    if (object == nullptr) return;
    if (isRecursive)
        SetLayerRecursive(*object, layer);
    else
        object->setLayer(layer);
}

void DoSetParent(const Target& target, const Target& parent, bool worldPositionStays) {
    engine::Transform* node = ToTransform(target);
    engine::Transform* parentNode = ToTransform(parent);
    // A missing parent leaves the node where it is; this call cannot be used to detach a node to
    // the scene root.
    if (node != nullptr && parentNode != nullptr) node->setParent(parentNode, worldPositionStays);
}

void DoSetPostion(const Target& target, const glm::vec3& position, bool isLocal) {
    engine::Transform* node = ToTransform(target);
    if (node == nullptr) return;
    if (isLocal)
        node->setLocalPosition(position);
    else
        node->setPosition(position);
}

void DoSetPostion(const Target& target, float x, float y, float z, bool isLocal) {
    DoSetPostion(target, glm::vec3(x, y, z), isLocal);
}

void DoSetPostion(const Target& target, float val, const glm::vec3& dir, bool isLocal) {
    engine::Transform* node = ToTransform(target);
    if (node == nullptr) return;
    // The current position is read in the same space it is written back in, so the coordinates
    // outside the mask keep their values. Mixing local and world here would shift them for any
    // node under a moved parent.
    DoSetPostion(target, SetAxes(isLocal ? node->localPosition() : node->position(), val, dir),
                 isLocal);
}

void DoSetRectLocalPostion(const engine::Ref<engine::RectTransform>& rect, glm::vec2 point) {
    if (engine::RectTransform* element = rect.get())
        element->transform().setLocalPosition(glm::vec3(point, 0.0f));
}

void DoSetRotation(const Target& target, const glm::vec3& eulerAngles, bool isLocal) {
    engine::Transform* node = ToTransform(target);
    if (node == nullptr) return;
    if (isLocal)
        node->setLocalEulerAngles(eulerAngles);
    else
        node->setEulerAngles(eulerAngles);
}

void DoSetRotation(const Target& target, float val, const glm::vec3& dir, bool isLocal) {
    engine::Transform* node = ToTransform(target);
    if (node == nullptr) return;
    // As with positions, the angles are read and written in one space. All three are written back
    // together, the unmasked ones as the node reported them.
    DoSetRotation(target,
                  SetAxes(isLocal ? node->localEulerAngles() : node->eulerAngles(), val, dir),
                  isLocal);
}

void DoAddRotation(const Target& target, float val, const glm::vec3& dir, bool isLocal) {
    engine::Transform* node = ToTransform(target);
    if (node == nullptr) return;
    // DoSetRotation is given the complete sum, so repeated calls accumulate: a y angle of 30 with
    // val 15 becomes 45, then 60.
    DoSetRotation(target,
                  AddAxes(isLocal ? node->localEulerAngles() : node->eulerAngles(), val, dir),
                  isLocal);
}

void DoResetTransform(const Target& target, bool isLocal) {
    engine::Transform* node = ToTransform(target);
    if (node == nullptr) return;
    if (isLocal) {
        node->setLocalPosition(glm::vec3(0.0f));
        // glm's quaternion constructor takes w first, so (1, 0, 0, 0) is the identity, meaning no
        // rotation.
        node->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        node->setLocalScale(glm::vec3(1.0f));
    } else {
        node->setPosition(glm::vec3(0.0f));
        node->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

engine::Component* DoGetComponent(const Target& target, std::string_view typeName) {
    engine::SceneObject* object = ToSceneObject(target);
    // The name must be known to the component registry; an unknown one gives nullptr, just as an
    // absent target does.
    const engine::ComponentType* type = engine::ComponentRegistry::find(typeName);
    if (object == nullptr || type == nullptr) return nullptr;
    return FindByTypeName(*object, *type);
}

engine::Component* DoGetComponentInParent(const Target& target, std::string_view typeName) {
    const engine::ComponentType* type = engine::ComponentRegistry::find(typeName);
    if (type == nullptr) return nullptr;
    // The walk starts at the target's own object and ends after the topmost ancestor; an absent
    // target skips the loop entirely.
    for (engine::SceneObject* object = ToSceneObject(target); object != nullptr;
         object = object->parent()) {
        // An inactive object is passed over but does not stop the climb, because an ancestor
        // further up can still be active. This applies to the starting object too, so a component
        // on an inactive target is not returned.
        if (!object->activeInHierarchy()) continue;
        if (engine::Component* found = FindByTypeName(*object, *type)) return found;
    }
    return nullptr;
}

}  // namespace lframe::LFrameExtension
