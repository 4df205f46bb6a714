#include "engine/object/Component.h"

#include "engine/object/SceneObject.h"

namespace engine {

Transform& Component::transform() const noexcept {
    return owner_->transform();
}
const std::string& Component::name() const noexcept {
    return owner_->name();
}

}  // namespace engine
