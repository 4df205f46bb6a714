#include "front/AspectFit.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace front {

ENGINE_COMPONENT(AspectFit) {
    type.field("aspectMode", &AspectFit::aspectMode).field("aspectRatio", &AspectFit::aspectRatio);
}

void AspectFit::keepRegistered() {}

void AspectFit::fit() {
    if (fitting_ || (aspectMode != kFitInParent && aspectMode != kEnvelopeParent)) return;
    auto* rect = sceneObject().getComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    // Setting the size reports the change back here; the second pass would find nothing to do.
    fitting_ = true;
    const float ratio = std::isnan(aspectRatio) ? 1.0f : std::clamp(aspectRatio, 0.001f, 1000.0f);
    const glm::vec2 parent = rect->parentRectValue().size();
    // A parent wider than the ratio: fitting takes its height, enveloping its width.
    const bool wider = parent.y * ratio < parent.x;
    const bool byHeight = wider == (aspectMode == kFitInParent);
    const glm::vec2 size =
        byHeight ? glm::vec2(parent.y * ratio, parent.y) : glm::vec2(parent.x, parent.x / ratio);
    if (rect->anchorMin() != glm::vec2(0.0f)) rect->setAnchorMin(glm::vec2(0.0f));
    if (rect->anchorMax() != glm::vec2(1.0f)) rect->setAnchorMax(glm::vec2(1.0f));
    if (rect->anchoredPosition() != glm::vec2(0.0f)) rect->setAnchoredPosition(glm::vec2(0.0f));
    if (rect->sizeDelta() != size - parent) rect->setSizeDelta(size - parent);
    fitting_ = false;
}

void AspectFit::onRectTransformDimensionsChange() {
    if (isActiveAndEnabled()) fit();
}

void AspectFit::onEnabled() {
    fit();
}

}  // namespace front
