// The event system's and the physics raycaster's component types, registered with the engine's
// own (see engine/assets/detail/EngineComponents.cpp, which keeps this file linked).
#include "engine/assets/ComponentRegistration.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerInputModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

ENGINE_COMPONENT(EventSystem) {
    type.field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .field("sendNavigationEvents", &EventSystem::sendNavigationEvents)
        .field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject);
}

ENGINE_COMPONENT(PointerInputModule) {
    type.field("inputActionsPerSecond", &PointerInputModule::inputActionsPerSecond)
        .field("repeatDelay", &PointerInputModule::repeatDelay);
}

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

namespace detail {
// Called by linkEngineComponents(); its only task is to keep this file linked.
void linkInputComponents() {}
}  // namespace detail

}  // namespace engine
