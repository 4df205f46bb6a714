// The colliders' and the physics raycaster's component types, as data names them.
#include "engine/assets/ComponentRegistration.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

ENGINE_COMPONENT(PhysicsRaycaster) {
    type.base<Raycaster>().field("eventMask", &PhysicsRaycaster::eventMask);
}

ENGINE_COMPONENT(Collider) {}

ENGINE_COMPONENT(BoxCollider) {
    type.base<Collider>().field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

ENGINE_COMPONENT(SphereCollider) {
    type.base<Collider>()
        .field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius);
}

}  // namespace engine
