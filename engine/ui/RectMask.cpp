/*
 * Registers a rectangle mask for its whole lifetime and filters pointer hits by its rect. While
 * disabled it stays registered but lets every hit through, as it clips nothing then.
 */
#include "engine/ui/RectMask.h"

#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/detail/MaskClipping.h"

namespace engine {

RectMask::RectMask() {
    detail::addMask(*this);
}

RectMask::~RectMask() {
    detail::removeMask(*this);
}

bool RectMask::isRaycastLocationValid(glm::vec2 screenPoint, const Camera* eventCamera) const {
    if (!isActiveAndEnabled()) return true;
    const auto* rect = sceneObject().getComponent<RectTransform>();
    return rect == nullptr ||
           RectTransformUtility::rectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

}  // namespace engine
