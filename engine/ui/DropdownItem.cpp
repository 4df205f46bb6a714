/*
 * Passes pointer and cancel events on an item to the event system and the owning drop-down;
 * entering selects the item unless a selection is already under way.
 */
#include "engine/ui/DropdownItem.h"

#include "engine/input/EventSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/Dropdown.h"

namespace engine {

void DropdownItem::onPointerEnter(PointerEventData& data) {
    EventSystem* es = data.eventSystem();
    if (es != nullptr && !es->alreadySelecting()) es->setSelectedSceneObject(&sceneObject(), &data);
}

void DropdownItem::onCancel(BaseEventData&) {
    if (Dropdown* d = dropdown.get()) d->hide();
}

}  // namespace engine
