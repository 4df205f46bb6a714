/*
 * Turns an arrow-key move into a signed value step by matching it with the control's axis, asking
 * the control's navigation only once the axis agrees, and flipping the sign for a reversed
 * direction.
 */
#include "engine/ui/detail/SlideKeys.h"

#include "engine/ui/Selectable.h"

namespace engine::detail {

int slideStep(MoveDirection move, SlideDirection direction, const Selectable& control) {
    const int axis = axisOf(direction);
    // Rightward and upward moves head for the high end unless the control runs reversed.
    const int forward = isReversed(direction) ? -1 : 1;
    switch (move) {
        case MoveDirection::Left:
            return axis == 0 && control.findSelectableOnLeft() == nullptr ? -forward : 0;
        case MoveDirection::Right:
            // A reversed horizontal control with nothing to its right has forward at -1, so Right
            // returns -1.
            return axis == 0 && control.findSelectableOnRight() == nullptr ? forward : 0;
        case MoveDirection::Up:
            return axis == 1 && control.findSelectableOnUp() == nullptr ? forward : 0;
        case MoveDirection::Down:
            return axis == 1 && control.findSelectableOnDown() == nullptr ? -forward : 0;
        case MoveDirection::None: break;
    }
    return 0;
}

}  // namespace engine::detail
