// Internal: what a component type's registration fills in, and what the registry derives from it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/ComponentRegistry.h"

namespace engine::detail {

struct ComponentTypeData {
    std::string name;
    const std::type_info* type = nullptr;
    /// The registered base named by the registration (base<B>()), or nullptr.
    const std::type_info* baseType = nullptr;
    /// Null for abstract types.
    Component* (*create)(SceneObject& object) = nullptr;
    bool (*describes)(const Component& component) = nullptr;
    std::vector<std::unique_ptr<ComponentField>> ownFields;
    std::vector<std::unique_ptr<ComponentOperation>> ownOperations;
    /// Thread-safe work that makes the type cheap to build and draw (preparedBy), or null.
    void (*prepare)() = nullptr;

    // Derived by the registry once the base is known.
    const ComponentType* base = nullptr;
    std::vector<const ComponentField*> allFields;
    bool resolved = false;
};

/// Declarations made before the registry's first use (static registrations), taken in then.
void declareComponentType(std::function<std::unique_ptr<ComponentTypeData>()> describe);

}  // namespace engine::detail
