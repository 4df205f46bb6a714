/*
 * Reaches the object's transform and name through owner_, which is null until attach() sets it, so
 * a component's constructor cannot use them.
 */
#include "engine/object/Component.h"

#include "engine/object/SceneObject.h"
#include "engine/object/detail/Lifecycle.h"

namespace engine {

Transform& Component::transform() const noexcept {
    return owner_->transform();
}
const std::string& Component::name() const noexcept {
    return owner_->name();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored first, because refresh receives only the component, not the new value.
    enabled_ = enabled;
    Lifecycle::refresh(*this);
}

bool Component::isActiveAndEnabled() const noexcept {
    return enabled_ && isAlive() && !destroying_ && owner_->activeInHierarchy();
}

}  // namespace engine
