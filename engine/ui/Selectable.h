// The base of UI controls: whether they react, how they show their state, and where the arrow
// keys go from them.
#pragma once

#include <glm/vec2.hpp>

#include "engine/input/EventHandlers.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/SpriteState.h"

namespace engine {

class Graphic;

/// How a control shows its state on its target graphic. The numbers are the usual engines'.
enum class Transition : int { None = 0, ColorTint = 1, SpriteSwap = 2 };

/// A control's state, from the pointer, the selection and interactable.
enum class SelectionState : int {
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Selected = 3,
    Disabled = 4
};

/// A control: button, toggle, slider, scrollbar, drop-down, input field. It reacts to pointers
/// and to code only while isInteractable(): its own `interactable` flag is on, no canvas group
/// above it says otherwise, and it is enabled on an active object.
///
/// State (currentSelectionState()), the first that holds: Disabled when not interactable;
/// Pressed while the left button (or a finger) pressed on it is down; Selected while it is the
/// event system's selected object; Highlighted while the pointer is over it; Normal.
///
/// Transitions show the state on `targetGraphic`:
/// - ColorTint (the default): the graphic's tint (Graphic::crossFadeColor, which a renderer
///   multiplies the graphic's colours by) fades to the state's colour of colors() times its
///   multiplier, over its fade duration on unscaled time;
/// - SpriteSwap: a target Image shows the state's sprite of spriteState() in place of its own
///   (none for Normal);
/// - None: the graphic is left alone.
/// A change of state made while the control is being enabled, and a change of transition, take
/// effect at once; disabling the control puts the graphic back (white tint, its own sprite).
/// A state that changes without an event (a canvas group made non-interactable) shows from the
/// next frame's update.
///
/// Selection: a control can be selected (EventSystem::setSelectedSceneObject) while it is
/// interactable; a press of the left button or a finger selects it when its navigation mode is
/// not None (canBeSelected()). The selected control receives the keys' submit, cancel and move
/// events.
///
/// Navigation (navigation(), Navigation.h): a move (the arrow keys, PointerInputModule) while a
/// control is selected selects the control findSelectableOnLeft/Right/Up/Down() gives, when
/// there is one and it is interactable; the old one gets deselect and the new one select.
/// Automatic moves (modes Automatic, and Horizontal or Vertical along their axis) take the
/// nearest interactable control that way on the screen: controls are compared by their rects as
/// their canvases show them; from the middle of the selected rect's edge facing the move, a
/// control counts when its rect's centre lies ahead of that edge, and the best is the one with
/// the largest (distance ahead) / (distance)², which favours close controls in line with the
/// move over far ones or ones off to the side. Controls without a RectTransform, not
/// interactable (disabled, inactive, under a non-interactable canvas group) or with navigation
/// mode None are passed over; with nothing in that direction the selection stays. Explicit
/// moves take the mode's targets. Sliders and scrollbars take the moves along their axis to
/// change their value instead (Slider, Scrollbar).
///
/// \code
///   button.setInteractable(false);     // greyed out, ignores clicks
///   engine::ColorBlock colors = button.colors();
///   colors.highlightedColor = {1, 1, 0.6f, 1};
///   button.setColors(colors);
///   engine::Navigation nav;
///   nav.mode = engine::NavigationMode::None;   // the arrow keys pass it over
///   banner.setNavigation(nav);
///   engine::Selectable* below = play.findSelectable({0, -1});
/// \endcode
class Selectable : public Behaviour,
                   public SelectHandler,
                   public DeselectHandler,
                   public MoveHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
public:
    Ref<Graphic> targetGraphic;

    [[nodiscard]] bool interactable() const noexcept { return interactable_; }
    void setInteractable(bool interactable);
    /// See the class documentation.
    [[nodiscard]] bool isInteractable() const;

    [[nodiscard]] Transition transition() const noexcept { return transition_; }
    void setTransition(Transition transition);
    [[nodiscard]] const ColorBlock& colors() const noexcept { return colors_; }
    void setColors(const ColorBlock& colors);
    [[nodiscard]] const SpriteState& spriteState() const noexcept { return sprites_; }
    void setSpriteState(const SpriteState& sprites);
    [[nodiscard]] SelectionState currentSelectionState() const;

    [[nodiscard]] const Navigation& navigation() const noexcept { return navigation_; }
    void setNavigation(const Navigation& navigation) { navigation_ = navigation; }
    /// The control a move in `direction` (screen axes, y up; need not be of unit length)
    /// selects automatically from this one, or nullptr (see the class documentation).
    [[nodiscard]] Selectable* findSelectable(glm::vec2 direction) const;
    /// The control a move that way selects, by the navigation mode; nullptr for none.
    [[nodiscard]] virtual Selectable* findSelectableOnLeft() const;
    [[nodiscard]] virtual Selectable* findSelectableOnRight() const;
    [[nodiscard]] virtual Selectable* findSelectableOnUp() const;
    [[nodiscard]] virtual Selectable* findSelectableOnDown() const;

    /// Interactable, and a navigation mode other than None.
    [[nodiscard]] bool canBeSelected() const override;
    void onSelect(BaseEventData& data) override;
    void onDeselect(BaseEventData& data) override;
    void onMove(AxisEventData& data) override;
    void onPointerEnter(PointerEventData& data) override;
    void onPointerExit(PointerEventData& data) override;
    void onPointerDown(PointerEventData& data) override;
    void onPointerUp(PointerEventData& data) override;

    Selectable(const Selectable&) = delete;
    Selectable& operator=(const Selectable&) = delete;
    ~Selectable() override;

protected:
    Selectable();
    void onEnabled() override;
    void onDisabled() override;
    void onUpdate() override;
    /// Shows the current state if it changed (at once with `instant`).
    void refreshState(bool instant = false);

private:
    void showState(SelectionState state, bool instant);
    /// Puts the target graphic back: white tint, its own sprite.
    void clearState();

    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    SpriteState sprites_;
    Navigation navigation_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
    bool shown_ = false;
    SelectionState shownState_ = SelectionState::Normal;
};

}  // namespace engine
