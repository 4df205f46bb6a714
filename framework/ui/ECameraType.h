// The kinds of UI camera the camera module makes.
#pragma once

namespace lframe {

/// `UI`: "UI_Camera", the form module's camera that draws every group canvas.
/// `UI_3D`: "WorldSpaceCamera", the camera of the world canvas.
enum class ECameraType : int { UI = 0, UI_3D = 1 };

}  // namespace lframe
