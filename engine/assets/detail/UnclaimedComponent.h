// Internal: matching components to entries when an object is filled from data or copied.
#pragma once

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/SceneObject.h"

namespace engine::detail {

/// A component of exactly `type` on `object` that is not in `claimed` yet (one that an earlier
/// entry's requirements added, which the entry of its own type then takes); null when none.
inline Component* unclaimedComponent(SceneObject& object, const ComponentType& type,
                                     const std::vector<Component*>& claimed) {
    for (Component* c : object.components())
        if (typeid(*c) == type.typeInfo() &&
            std::find(claimed.begin(), claimed.end(), c) == claimed.end())
            return c;
    return nullptr;
}

}  // namespace engine::detail
