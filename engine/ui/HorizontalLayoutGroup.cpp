/*
 * Forwards each layout pass to the shared row-or-column code for its axis; the horizontal
 * calculation runs the LayoutGroup step first, before the children are measured.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

namespace engine {

void HorizontalLayoutGroup::calculateLayoutInputHorizontal() {
    LayoutGroup::calculateLayoutInputHorizontal();
    calculateAlongAxis(RectAxis::Horizontal);
}

void HorizontalLayoutGroup::calculateLayoutInputVertical() {
    calculateAlongAxis(RectAxis::Vertical);
}

void HorizontalLayoutGroup::setLayoutHorizontal() {
    setChildrenAlongAxis(RectAxis::Horizontal);
}

void HorizontalLayoutGroup::setLayoutVertical() {
    setChildrenAlongAxis(RectAxis::Vertical);
}

}  // namespace engine
