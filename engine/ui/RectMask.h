// Rectangle masks: the UI below an object is cut to that object's rect.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// Clips every graphic on its object and below it to its rect: what lies outside is neither
/// drawn nor hit by pointers. Rect masks inside rect masks intersect. A scroll view's viewport
/// with a RectMask shows only the part of its content inside the viewport.
///
/// - Drawing: each canvas update gives every graphic below the mask its MaskClip (MaskClip.h):
///   the intersection, in the root canvas's space, of the rects of the masks above it, and
///   whether it lies wholly outside (culled). A mask turned or scaled within its canvas clips to
///   its rect's bounds in the canvas. The clip reaches down to, not into, a nested canvas that
///   sorts on its own (a drop-down's list opens over the view it sits in).
/// - Pointers: a graphic below the mask is hit only where the mask's rect contains the point as
///   the canvas's camera sees it (RaycastFilter), up to the same nested canvases.
///
/// A disabled mask, or one on an inactive object, clips nothing. The mask needs no graphic of
/// its own.
///
/// \code
///   viewport->addComponent<engine::RectMask>();   // the list shows inside the viewport only
/// \endcode
class RectMask final : public Behaviour, public RaycastFilter {
public:
    using RequiredComponents = engine::RequiredComponents<RectTransform>;

    RectMask();
    ~RectMask() override;
    RectMask(const RectMask&) = delete;
    RectMask& operator=(const RectMask&) = delete;

    [[nodiscard]] bool isRaycastLocationValid(glm::vec2 screenPoint,
                                              const Camera* eventCamera) const override;
};

}  // namespace engine
