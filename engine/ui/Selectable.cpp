#include "engine/ui/Selectable.h"

#include "engine/object/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::isInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::allowsInteraction(sceneObject());
}

// Selection is the event system's to keep; a control shows it only once state colours exist.
void Selectable::onSelect(BaseEventData&) {}
void Selectable::onDeselect(BaseEventData&) {}

}  // namespace engine
