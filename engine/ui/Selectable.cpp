#include "engine/ui/Selectable.h"

#include "engine/object/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::isInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::allowsInteraction(sceneObject());
}

}  // namespace engine
