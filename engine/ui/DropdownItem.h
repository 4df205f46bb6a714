// The items of an open drop-down list.
#pragma once

#include "engine/input/EventHandlers.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace engine {

class Dropdown;

/// Put on each item of an open list by its Dropdown: the pointer over the item selects it (so
/// the arrow keys go on from there), and cancel (Escape) on the selected item closes the list.
///
/// \code
///   item->addComponent<engine::DropdownItem>()->dropdown = &quality;
/// \endcode
class DropdownItem final : public Behaviour, public PointerEnterHandler, public CancelHandler {
public:
    Ref<Dropdown> dropdown;

    void onPointerEnter(PointerEventData& data) override;
    void onCancel(BaseEventData& data) override;
};

}  // namespace engine
