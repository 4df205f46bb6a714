// The base of UI controls: whether they react, and the graphic that shows them.
#pragma once

#include <glm/vec2.hpp>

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
/// A control can be selected (EventSystem::setSelectedSceneObject; a press on it selects it)
/// while it is interactable; the selected control receives the keys' submit, cancel and move
/// events.
///
/// Navigation: a move (the arrow keys, PointerInputModule) while a control is selected selects
/// the nearest interactable control in that direction on the screen, so the old one gets
/// deselect and the new one select. Controls are compared by their rects as their canvases
/// show them: from the middle of the selected rect's edge facing the move, a control counts
/// when its rect's centre lies ahead of that edge, and the best is the one with the largest
/// (distance ahead) / (distance)², which favours close controls in line with the move over
/// far ones or ones off to the side. Controls without a RectTransform, not interactable
/// (disabled, inactive, under a non-interactable canvas group) or with `navigable` off are
/// passed over; with nothing in that direction the selection stays.
/// findSelectable() gives the answer without selecting.
///
/// \code
///   button.setInteractable(false);     // greyed out, ignores clicks
///   bool reacts = button.isInteractable();
///   banner.navigable = false;          // the arrow keys pass it over
///   engine::Selectable* below = play.findSelectable({0, -1});
/// \endcode
class Selectable : public Behaviour,
                   public SelectHandler,
                   public DeselectHandler,
                   public MoveHandler {
public:
    Ref<Graphic> targetGraphic;

    [[nodiscard]] bool interactable() const noexcept { return interactable_; }
    void setInteractable(bool interactable) noexcept { interactable_ = interactable; }
    /// See the class documentation.
    [[nodiscard]] bool isInteractable() const;
    /// Whether moves may select this control (it can still be selected by code or a press).
    bool navigable = true;

    /// The control a move in `direction` (screen axes, y up; need not be of unit length)
    /// selects from this one, or nullptr (see the class documentation).
    [[nodiscard]] Selectable* findSelectable(glm::vec2 direction) const;

    [[nodiscard]] bool canBeSelected() const override { return isInteractable(); }
    void onSelect(BaseEventData& data) override;
    void onDeselect(BaseEventData& data) override;
    void onMove(AxisEventData& data) override;

    Selectable(const Selectable&) = delete;
    Selectable& operator=(const Selectable&) = delete;
    ~Selectable() override;

protected:
    Selectable();

private:
    bool interactable_ = true;
};

}  // namespace engine
