/*
 * Answers layout's questions about one rect by polling the components on its object. The three
 * size readers pass a getter to a shared helper, which settles disagreements between elements by
 * priority. calculateLayoutInput is the writing side: it makes the elements recompute the numbers
 * that the readers later pick up.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <limits>

#include "engine/object/SceneObject.h"
#include "engine/object/detail/ComponentCast.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {
namespace {

using Reader = float (ILayoutElement::*)() const;

float layoutValue(const RectTransform& rect, Reader read, float none) {
    int bestPriority = std::numeric_limits<int>::min();
    float best = none;
    for (Component* c : rect.sceneObject().components()) {
        auto* element = detail::componentCast<ILayoutElement>(c);
        if (element == nullptr || !c->isActiveAndEnabled()) continue;
        const float value = (element->*read)();
        // A negative value is no opinion and leaves bestPriority alone: with priority 2 answering
        // -1 and two elements of priority 1 answering 40 and 60, the result is 60.
        if (value < 0.0f) continue;
        const int priority = element->layoutPriority();
        if (priority > bestPriority) {
            bestPriority = priority;
            best = value;
        } else if (priority == bestPriority) {
            best = std::max(best, value);
        }
    }
    return best;
}

}  // namespace

float LayoutUtility::minSize(const RectTransform& rect, RectAxis axis) {
    return layoutValue(
        rect, axis == RectAxis::Horizontal ? &ILayoutElement::minWidth : &ILayoutElement::minHeight,
        0.0f);
}

float LayoutUtility::preferredSize(const RectTransform& rect, RectAxis axis) {
    const float preferred =
        layoutValue(rect,
                    axis == RectAxis::Horizontal ? &ILayoutElement::preferredWidth
                                                 : &ILayoutElement::preferredHeight,
                    0.0f);
    // The two values may come from different elements; min 50 with preferred 30 gives 50.
    return std::max(minSize(rect, axis), preferred);
}

float LayoutUtility::flexibleSize(const RectTransform& rect, RectAxis axis) {
    return layoutValue(rect,
                       axis == RectAxis::Horizontal ? &ILayoutElement::flexibleWidth
                                                    : &ILayoutElement::flexibleHeight,
                       0.0f);
}

void LayoutUtility::calculateLayoutInput(RectTransform& rect) {
    // Disabled elements calculate too, though the readers skip them. Every horizontal pass ends
    // before the first vertical one, so heights can build on widths.
    for (Component* c : rect.sceneObject().components())
        if (auto* e = detail::componentCast<ILayoutElement>(c)) e->calculateLayoutInputHorizontal();
    for (Component* c : rect.sceneObject().components())
        if (auto* e = detail::componentCast<ILayoutElement>(c)) e->calculateLayoutInputVertical();
}

}  // namespace engine
