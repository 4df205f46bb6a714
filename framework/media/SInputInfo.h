// SInputInfo: the one shared per-frame record of the sampled pointer.
#pragma once

#include <glm/vec3.hpp>

#include "engine/input/Touch.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"

namespace lframe {

/// What the input module (LInput) sampled this frame. One instance exists, owned by the module
/// and rewritten every frame; every input callback receives that same instance, so a callback
/// that keeps it sees it change in the next frame.
///
/// When no pointer is down, only `isTouch` (false) and `CurrentSelectedObject` are rewritten:
/// `phase` and `position` keep the values of the last frame a pointer was sampled.
///
/// \code
///   lframe::LFrame::Input().OnTouchBegan += lframe::FrameAction<lframe::SInputInfo&>(
///       [](lframe::SInputInfo& info) { SpawnRipple(info.position); });
/// \endcode
struct SInputInfo {
    /// Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4.
    engine::TouchPhase phase = engine::TouchPhase::Began;
    /// Screen pixels, origin at the lower left; z = 0.
    glm::vec3 position{0.0f};
    /// A pointer was sampled this frame.
    bool isTouch = false;
    /// The selected object of the current UI event system; absent when there is none.
    engine::Ref<engine::SceneObject> CurrentSelectedObject;
};

}  // namespace lframe
