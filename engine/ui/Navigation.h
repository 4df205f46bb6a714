// How the arrow keys move the selection away from a control.
#pragma once

#include "engine/object/Ref.h"

namespace engine {

class Selectable;

/// Which moves leave a control, and where to. The numbers are the usual engines'.
enum class NavigationMode : int {
    /// No move leaves the control and no automatic move arrives at it; a press does not select
    /// it (so a clicked button never stays in its selected state). Code can still select it.
    None = 0,
    /// Left and right find the nearest control that way; up and down do nothing.
    Horizontal = 1,
    /// Up and down find the nearest control that way; left and right do nothing.
    Vertical = 2,
    /// All four find the nearest control that way (Selectable::findSelectable).
    Automatic = 3,
    /// Each move goes to its target below, or nowhere without one.
    Explicit = 4,
};

/// A control's navigation: its mode and, for Explicit, the control each arrow key selects
/// (only while that control is interactable).
///
/// \code
///   engine::Navigation nav;
///   nav.mode = engine::NavigationMode::Explicit;
///   nav.selectOnDown = &quit;
///   play.setNavigation(nav);
/// \endcode
struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;

    friend bool operator==(const Navigation&, const Navigation&) = default;
};

}  // namespace engine
