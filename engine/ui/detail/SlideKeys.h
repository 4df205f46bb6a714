// The arrow keys on sliders and scrollbars: which way a move steps the value.
#pragma once

#include "engine/input/AxisEventData.h"
#include "engine/ui/SlideDirection.h"

namespace engine {
class Selectable;
}

namespace engine::detail {

/// +1 when a move `move` steps a control running in `direction` toward its high end, −1 toward
/// its low end, 0 when the move runs across the control's axis or the control's navigation has a
/// target that way (the selection moves instead).
[[nodiscard]] int slideStep(MoveDirection move, SlideDirection direction,
                            const Selectable& control);

}  // namespace engine::detail
