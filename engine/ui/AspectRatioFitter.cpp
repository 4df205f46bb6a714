/*
 * Sizes a rect to a width-to-height ratio during layout. Setters, enabling and size changes go
 * through setDirty(), which only marks the layout; the sizing happens when the rebuild calls the
 * two setLayout methods. The horizontal one handles the height-driven and parent-driven modes, the
 * vertical one the width-driven mode.
 */
#include "engine/ui/AspectRatioFitter.h"

#include <algorithm>
#include <cmath>

#include "engine/object/SceneObject.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
namespace {

// Skips a write that would change nothing, because a size change comes back through
// onRectTransformDimensionsChange() and marks the layout again.
void setSize(RectTransform& rect, RectAxis axis, float size) {
    if (rect.rect().size()[static_cast<int>(axis)] != size)
        rect.setSizeWithCurrentAnchors(axis, size);
}

/// Stretched over the parent, `size` large, its pivot on the parent's matching point.
void fitToParent(RectTransform& rect, glm::vec2 size) {
    if (rect.anchorMin() != glm::vec2(0.0f)) rect.setAnchorMin(glm::vec2(0.0f));
    if (rect.anchorMax() != glm::vec2(1.0f)) rect.setAnchorMax(glm::vec2(1.0f));
    // With anchors at 0 and 1 the size delta is the difference from the parent: 1080 wide in a
    // 1920 wide parent gives -840.
    const glm::vec2 delta = size - rect.parentRectValue().size();
    if (rect.sizeDelta() != delta) rect.setSizeDelta(delta);
    // The pivot goes to the parent's matching point: a centred pivot centres the rect.
    if (rect.anchoredPosition() != glm::vec2(0.0f)) rect.setAnchoredPosition(glm::vec2(0.0f));
}

}  // namespace

void AspectRatioFitter::setAspectMode(AspectMode mode) {
    if (mode_ == mode) return;
    mode_ = mode;
    setDirty();
}

void AspectRatioFitter::setAspectRatio(float ratio) {
    // NaN is replaced first, since std::clamp would let it through and the equality test below
    // would never match it.
    ratio = std::isnan(ratio) ? 1.0f : std::clamp(ratio, 0.001f, 1000.0f);
    if (ratio_ == ratio) return;
    ratio_ = ratio;
    setDirty();
}

void AspectRatioFitter::setLayoutHorizontal() {
    auto* rect = sceneObject().getComponent<RectTransform>();
    if (rect == nullptr) return;
    switch (mode_) {
        case AspectMode::HeightControlsWidth:
            setSize(*rect, RectAxis::Horizontal, rect->rect().height * ratio_);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            const glm::vec2 parent = rect->parentRectValue().size();
            // The parent is wider than the ratio: fitting takes its height, enveloping its width.
            const bool wider = parent.y * ratio_ < parent.x;
            // For a 1920x1080 parent and ratio 1, wider is true: fitting goes by height
            // (1080x1080), enveloping by width (1920x1920). At ratio 2 wider is false, so fitting
            // gives 1920x960 and enveloping 2160x1080.
            const bool byHeight = wider == (mode_ == AspectMode::FitInParent);
            fitToParent(*rect, byHeight ? glm::vec2(parent.y * ratio_, parent.y)
                                        : glm::vec2(parent.x, parent.x / ratio_));
            break;
        }
        case AspectMode::None:
        case AspectMode::WidthControlsHeight: break;
    }
}

void AspectRatioFitter::setLayoutVertical() {
    if (mode_ != AspectMode::WidthControlsHeight) return;
    if (auto* rect = sceneObject().getComponent<RectTransform>())
        setSize(*rect, RectAxis::Vertical, rect->rect().width / ratio_);
}

void AspectRatioFitter::setDirty() {
    // Changes made while inactive mark nothing; onEnabled() marks the layout later.
    if (!isActiveAndEnabled()) return;
    if (auto* rect = sceneObject().getComponent<RectTransform>())
        LayoutRebuilder::markLayoutForRebuild(*rect);
}

void AspectRatioFitter::onEnabled() {
    setDirty();
}

void AspectRatioFitter::onRectTransformDimensionsChange() {
    setDirty();
}

}  // namespace engine
