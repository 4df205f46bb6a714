// The base of UI controls: whether they react, and the graphic that shows them.
#pragma once

#include "engine/input/EventHandlers.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace engine {

class Graphic;

/// A control: button, toggle, slider, scrollbar, drop-down, input field. It reacts to pointers
/// and to code only while isInteractable(): its own `interactable` flag is on, no canvas group
/// above it says otherwise, and it is enabled on an active object.
///
/// `targetGraphic` is the graphic that shows the control's state; controls that use it tint
/// nothing yet (state colours come with drawing).
///
/// A control can be selected (EventSystem::setSelectedGameObject; a press on it selects it)
/// while it is interactable; the selected control receives the keys' submit, cancel and move
/// events.
///
/// \code
///   button.setInteractable(false);     // greyed out, ignores clicks
///   bool reacts = button.isInteractable();
/// \endcode
class Selectable : public Behaviour, public SelectHandler, public DeselectHandler {
public:
    Ref<Graphic> targetGraphic;

    [[nodiscard]] bool interactable() const noexcept { return interactable_; }
    void setInteractable(bool interactable) noexcept { interactable_ = interactable; }
    /// See the class documentation.
    [[nodiscard]] bool isInteractable() const;

    [[nodiscard]] bool canBeSelected() const override { return isInteractable(); }
    void onSelect(BaseEventData& data) override;
    void onDeselect(BaseEventData& data) override;

protected:
    Selectable() = default;

private:
    bool interactable_ = true;
};

}  // namespace engine
