// LFrameExtension scene-object and component helpers: activation, destruction, layers,
// parents, placement, components and cloning, on any engine object.
#pragma once

#include <concepts>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"

namespace engine {
class RectTransform;
class Renderer;
}  // namespace engine

namespace lframe::LFrameExtension {

/// What the helpers act on: a scene object, or a component standing for the object it sits on
/// (a raw pointer, a reference or a handle all convert). An absent or destroyed target is not
/// an error: the helper does nothing and answers nothing, 0 or false.
using Target = engine::Ref<engine::Object>;

[[nodiscard]] bool IsSceneObject(const Target& target);
[[nodiscard]] bool IsComponent(const Target& target);
/// The target's scene object; nullptr for anything else.
[[nodiscard]] engine::SceneObject* ToSceneObject(const Target& target);
[[nodiscard]] engine::Transform* ToTransform(const Target& target);
/// The target itself when it is a renderer, else the renderer on its object.
[[nodiscard]] engine::Renderer* ToRenderer(const Target& target);

/// Sets the object's own active flag when it differs from `state`.
void DoSetActive(const Target& target, bool state);
/// Destroys the target (the component, or the object) at the end of the frame.
void DoDestroy(const Target& target);
/// Destroys every active descendant at every depth, never the target itself: descendants go
/// before their parents. An inactive child survives with its subtree. With `isEditor` at once,
/// else at the end of the frame.
void DoDestroyChild(const Target& target, bool isEditor = false);
/// Sets the object's render layer (a number or an LDefine::LLayers member), and with
/// `isRecursive` every descendant's, inactive ones included.
void DoSetLayer(const Target& target, int layer, bool isRecursive = false);
/// Moves the target's node under `parent`'s when both exist.
void DoSetParent(const Target& target, const Target& parent, bool worldPositionStays = true);

void DoSetPostion(const Target& target, const glm::vec3& position, bool isLocal = true);
void DoSetPostion(const Target& target, float x, float y, float z, bool isLocal = true);
/// Sets each coordinate whose component in `dir` is not 0 to `val`, keeping the others.
void DoSetPostion(const Target& target, float val, const glm::vec3& dir, bool isLocal = true);
/// A UI rect's local position becomes (x, y, 0); its anchored position follows.
void DoSetRectLocalPostion(const engine::Ref<engine::RectTransform>& rect, glm::vec2 point);
/// Euler angles in degrees.
void DoSetRotation(const Target& target, const glm::vec3& eulerAngles, bool isLocal = true);
/// Sets each Euler angle whose component in `dir` is not 0 to `val`.
void DoSetRotation(const Target& target, float val, const glm::vec3& dir, bool isLocal = true);
/// Adds `val` to each Euler angle whose component in `dir` is not 0.
void DoAddRotation(const Target& target, float val, const glm::vec3& dir, bool isLocal = true);
/// Local: position 0, no rotation, scale 1. World: position 0 and no rotation, scale kept.
void DoResetTransform(const Target& target, bool isLocal = true);

/// The component of that registered type name (or a type derived from it) on the target's
/// object.
[[nodiscard]] engine::Component* DoGetComponent(const Target& target, std::string_view typeName);
/// The first such component on the target's object or its active ancestors.
[[nodiscard]] engine::Component* DoGetComponentInParent(const Target& target,
                                                        std::string_view typeName);

template <class T>
[[nodiscard]] T* DoGetComponent(const Target& target) {
    engine::SceneObject* object = ToSceneObject(target);
    return object != nullptr ? object->getComponent<T>() : nullptr;
}
template <class T>
[[nodiscard]] T* DoGetComponentInParent(const Target& target) {
    engine::SceneObject* object = ToSceneObject(target);
    return object != nullptr ? object->getComponentInParent<T>() : nullptr;
}
/// The T on the target's object, or a newly added one; nullptr without an object.
template <class T>
T* DoAddComponent(const Target& target) {
    engine::SceneObject* object = ToSceneObject(target);
    if (object == nullptr) return nullptr;
    if (T* existing = object->getComponent<T>()) return existing;
    return object->addComponent<T>().get();
}
/// DoAddComponent for a scene object; an absent one logs the error "IsNull_Ex errorabc".
template <class T>
T* AddComponent_Ex(const engine::Ref<engine::SceneObject>& obj) {
    if (!obj) {
        engine::Log::error("IsNull_Ex error{0}", "abc");
        return nullptr;
    }
    return DoAddComponent<T>(obj);
}
/// Destroys the T on the target's object at once; true when there was one.
template <class T>
bool DoDestroyComponent(const Target& target) {
    T* component = DoGetComponent<T>(target);
    if (component == nullptr) return false;
    engine::destroyImmediate(*component);
    return true;
}
/// DoDestroyComponent for a scene object; an absent one logs the error "IsNull_Ex errorabc".
template <class T>
void DestroyComponent_Ex(const engine::Ref<engine::SceneObject>& obj) {
    if (!obj) {
        engine::Log::error("IsNull_Ex error{0}", "abc");
        return;
    }
    DoDestroyComponent<T>(obj);
}

/// A clone of `original` (an object, or a component with its object) under `parent`'s node,
/// keeping its local placement; at the active scene's root without a parent. Nothing for an
/// absent original.
template <class T>
requires std::same_as<T, engine::SceneObject> || std::derived_from<T, engine::Component>
    engine::Ref<T> Instantiate_Ex(const engine::Ref<T>& original, const Target& parent = {}) {
    const T* source = original.get();
    if (source == nullptr) return {};
    return engine::Ref<T>(engine::instantiate(*source, ToSceneObject(parent), false));
}

}  // namespace lframe::LFrameExtension
