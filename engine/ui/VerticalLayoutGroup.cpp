/*
 * Arranges a column by passing one axis at a time to the base class's shared calculation and
 * placement; the horizontal calculation first runs LayoutGroup's own step.
 */
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void VerticalLayoutGroup::calculateLayoutInputHorizontal() {
    LayoutGroup::calculateLayoutInputHorizontal();
    calculateAlongAxis(RectAxis::Horizontal);
}

void VerticalLayoutGroup::calculateLayoutInputVertical() {
    calculateAlongAxis(RectAxis::Vertical);
}

void VerticalLayoutGroup::setLayoutHorizontal() {
    setChildrenAlongAxis(RectAxis::Horizontal);
}

void VerticalLayoutGroup::setLayoutVertical() {
    setChildrenAlongAxis(RectAxis::Vertical);
}

}  // namespace engine
