// The buttons of a mouse.
#pragma once

namespace engine {

/// A mouse button. The numbers are the usual engines' (Input::getMouseButton(0) is the left).
enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };

inline constexpr int kMouseButtonCount = 3;

}  // namespace engine
