// Cloning: deep copies of live object trees and of object templates (the engine's instantiate).
#pragma once

#include <concepts>

#include "engine/object/Ref.h"

namespace engine {

class Component;
class SceneObject;

/// Clones `original` and its whole subtree: every object with its name, active flag, layer, tag
/// and placement, every registered component with its enabled flag and field values
/// (ComponentRegistry). References between objects and components inside the cloned tree point
/// at the copies; references to anything outside it (other objects, assets) stay. Event
/// listeners set in data (persistent calls) are copied; listeners added at run time are not.
///
/// The copy's root is named `original.name() + "(Clone)"` and goes under `parent` (nullptr: the
/// root of the active scene). Under a parent it keeps the original's local placement, or its
/// world placement when `keepWorldPlacement`; at a scene root it takes the original's world
/// placement. The copy is built inactive and then given the original's active flag, so its
/// components' created callbacks (and enabled callbacks) have run when instantiate returns —
/// after every field is set. A template's objects run no callbacks; their copies do.
///
/// A component whose type is not registered cannot be copied: it is left out with an error. A
/// destroyed original gives an absent handle, with an error.
///
/// \code
///   engine::Ref<engine::SceneObject> form = engine::instantiate(*formTemplate, uiRoot.get());
///   form->getComponent<LoginForm>()->setId(7);    // its created callback has already run
///   auto& health = *engine::instantiate(*enemy->getComponent<Health>());   // a Ref<Health>
/// \endcode
Ref<SceneObject> instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                             bool keepWorldPlacement = false);

/// Clones the object `original` sits on (as above) and returns the copy's matching component;
/// null (logged) when the original is destroyed or its type is not registered.
Component* instantiateComponent(const Component& original, SceneObject* parent = nullptr,
                                bool keepWorldPlacement = false);

template <class T>
requires std::derived_from<T, Component> Ref<T> instantiate(const T& original,
                                                            SceneObject* parent = nullptr,
                                                            bool keepWorldPlacement = false) {
    return Ref<T>(dynamic_cast<T*>(instantiateComponent(original, parent, keepWorldPlacement)));
}

}  // namespace engine
