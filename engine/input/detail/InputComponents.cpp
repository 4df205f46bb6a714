// The event system's component types, and the raycasters' base, as data names them.
#include "engine/assets/ComponentRegistration.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerInputModule.h"
#include "engine/input/Raycaster.h"

namespace engine {

ENGINE_COMPONENT(EventSystem) {
    type.field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .field("sendNavigationEvents", &EventSystem::sendNavigationEvents)
        .field("firstSelectedSceneObject", &EventSystem::firstSelectedSceneObject);
}

ENGINE_COMPONENT(PointerInputModule) {
    type.field("inputActionsPerSecond", &PointerInputModule::inputActionsPerSecond)
        .field("repeatDelay", &PointerInputModule::repeatDelay);
}

ENGINE_COMPONENT(Raycaster) {}

}  // namespace engine
