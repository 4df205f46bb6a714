// The data of a move event: the direction the arrow keys point.
#pragma once

#include <glm/vec2.hpp>

#include "engine/input/BaseEventData.h"

namespace engine {

/// The direction of a move event. The numbers are the usual engines'.
enum class MoveDirection : int { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

/// A move (navigation) event: `moveVector` has x from the left and right arrows (-1, 0, 1) and
/// y from the down and up arrows; `moveDir` is the stronger axis (x when they are equal).
///
/// \code
///   void onMove(engine::AxisEventData& data) override {
///       if (data.moveDir == engine::MoveDirection::Right) nextPage();
///   }
/// \endcode
class AxisEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    /// x from the left and right arrows, y from the down and up arrows: -1, 0 or 1 each.
    glm::vec2 moveVector{0.0f};
    /// The stronger axis of moveVector (x when equal); None when it is zero.
    MoveDirection moveDir = MoveDirection::None;
};

}  // namespace engine
