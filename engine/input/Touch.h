// One finger on the screen, as a frame sees it.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

/// Where a finger is in its press. The numbers are the usual engines'.
enum class TouchPhase : int {
    Began = 0,       ///< went down this frame
    Moved = 1,       ///< down, and moved this frame
    Stationary = 2,  ///< down, and did not move this frame
    Ended = 3,       ///< lifted this frame
    Canceled = 4,    ///< taken away by the system this frame (a call, a gesture)
};

/// A touch of this frame. Positions are pixels with (0, 0) at the lower-left corner of the
/// screen, y up.
///
/// \code
///   for (const engine::Touch& t : engine::Input::touches())
///       if (t.phase == engine::TouchPhase::Began) spawnRipple(t.position);
/// \endcode
struct Touch {
    /// The finger (0 the mouse's emulated touch, fingers from 1).
    int fingerId = 0;
    /// Where it is, in screen pixels.
    glm::vec2 position{0.0f};
    /// The movement since the last frame (zero in the frame it began).
    glm::vec2 deltaPosition{0.0f};
    /// Where it is in its press this frame.
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
