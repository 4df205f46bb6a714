/*
 * Each collider adds itself to the shared list when constructed and erases itself when destroyed,
 * so ray queries meet only existing colliders.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/object/SceneObject.h"
#include "engine/physics/detail/ColliderRegistry.h"

namespace engine {

Collider::Collider() {
    detail::colliders().push_back(this);
}

Collider::~Collider() {
    std::erase(detail::colliders(), this);
}

bool Collider::takesPart() const {
    return isAlive() && !isBeingDestroyed() && isActiveAndEnabled() && !sceneObject().isTemplate();
}

}  // namespace engine
