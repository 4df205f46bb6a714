/*
 * Keeps a sprite mask registered with the clipping code from construction to destruction, enabled
 * or not, and decides whether it cuts and which pointer hits pass.
 */
#include "engine/ui/Mask.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/detail/MaskClipping.h"

namespace engine {

Mask::Mask() {
    detail::addMask(*this);
}

Mask::~Mask() {
    detail::removeMask(*this);
}

Graphic* Mask::graphic() const {
    for (Graphic* g : sceneObject().getComponents<Graphic>())
        if (g->enabled()) return g;
    return nullptr;
}

bool Mask::masks() const {
    return isActiveAndEnabled() && graphic() != nullptr;
}

bool Mask::isRaycastLocationValid(glm::vec2 screenPoint, const Camera* eventCamera) const {
    // A mask that cuts nothing must refuse nothing, or visible children would lose their hits.
    if (!masks()) return true;
    const auto* rect = sceneObject().getComponent<RectTransform>();
    return rect == nullptr ||
           RectTransformUtility::rectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

}  // namespace engine
