/*
 * Sizes the object's rect from what LayoutUtility reports, on each axis whose mode is not
 * Unconstrained. The two setLayout methods do the sizing through fitAlong(); the setters, enabling
 * and dimension changes only mark the layout, so a new size appears when that rebuild runs.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/object/SceneObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

void ContentSizeFitter::setHorizontalFit(FitMode mode) {
    if (fit_[0] == mode) return;
    fit_[0] = mode;
    setDirty();
}

void ContentSizeFitter::setVerticalFit(FitMode mode) {
    if (fit_[1] == mode) return;
    fit_[1] = mode;
    setDirty();
}

void ContentSizeFitter::fitAlong(RectAxis axis) {
    const FitMode mode = fit_[static_cast<int>(axis)];
    if (mode == FitMode::Unconstrained) return;
    auto* rect = sceneObject().getComponent<RectTransform>();
    if (rect == nullptr) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::minSize(*rect, axis)
                                                : LayoutUtility::preferredSize(*rect, axis);
    // An exact match is left alone, so a layout that has settled does not write the same size
    // again.
    if (rect->rect().size()[static_cast<int>(axis)] != size)
        rect->setSizeWithCurrentAnchors(axis, size);
}

void ContentSizeFitter::setLayoutHorizontal() {
    fitAlong(RectAxis::Horizontal);
}

void ContentSizeFitter::setLayoutVertical() {
    fitAlong(RectAxis::Vertical);
}

void ContentSizeFitter::setDirty() {
    if (!isActiveAndEnabled()) return;
    if (auto* rect = sceneObject().getComponent<RectTransform>())
        LayoutRebuilder::markLayoutForRebuild(*rect);
}

void ContentSizeFitter::onEnabled() {
    setDirty();
}

// Marks the layout directly, because setDirty() returns early for a fitter that is no longer
// active and enabled.
void ContentSizeFitter::onDisabled() {
    // The rect keeps the size it was given; what else its layout root holds is rebuilt without
    // the fitter.
    if (auto* rect = sceneObject().getComponent<RectTransform>())
        LayoutRebuilder::markLayoutForRebuild(*rect);
}

void ContentSizeFitter::onRectTransformDimensionsChange() {
    setDirty();
}

}  // namespace engine
