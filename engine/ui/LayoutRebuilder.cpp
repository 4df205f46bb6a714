/*
 * Lays out a tree of rects one axis at a time: calculate() gathers sizes from the leaves up, then
 * control() places rects from the root down. Marking only queues the root of the affected layout
 * with the current CanvasUpdate, while the forced rebuild runs all passes at once from the rect it
 * is given.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/object/SceneObject.h"
#include "engine/object/detail/ComponentCast.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {
namespace {

template <class I>
std::vector<I*> activeParts(const RectTransform& rect) {
    std::vector<I*> out;
    // An inactive object yields no parts, which also stops both walks at it.
    if (!rect.sceneObject().activeInHierarchy()) return out;
    for (Component* c : rect.sceneObject().components())
        if (auto* part = detail::componentCast<I>(c); part != nullptr && c->enabled())
            out.push_back(part);
    return out;
}

bool hasLayoutGroup(const RectTransform& rect) {
    return !activeParts<ILayoutGroup>(rect).empty();
}

bool hasController(const RectTransform& rect) {
    return !activeParts<ILayoutController>(rect).empty();
}

std::vector<RectTransform*> childRects(const RectTransform& rect) {
    std::vector<RectTransform*> out;
    for (Transform* child : rect.transform().children())
        if (auto* r = child->sceneObject().getComponent<RectTransform>()) out.push_back(r);
    return out;
}

void calculate(RectTransform& rect, RectAxis axis) {
    const auto elements = activeParts<ILayoutElement>(rect);
    // A rect that no layout reads stops the walk: nothing below it feeds a size upward.
    if (elements.empty()) return;
    // Children go first, since a group's sizes may be built from theirs.
    for (RectTransform* child : childRects(rect)) calculate(*child, axis);
    for (ILayoutElement* e : elements) {
        if (axis == RectAxis::Horizontal)
            e->calculateLayoutInputHorizontal();
        else
            e->calculateLayoutInputVertical();
    }
}

void control(RectTransform& rect, RectAxis axis) {
    auto controllers = activeParts<ILayoutController>(rect);
    // Controllers deeper down, below a rect without one, are layout roots of their own.
    if (controllers.empty()) return;
    auto apply = [axis](ILayoutController* c) {
        if (axis == RectAxis::Horizontal)
            c->setLayoutHorizontal();
        else
            c->setLayoutVertical();
    };
    // A rect sizes itself before it places its children.
    for (ILayoutController* c : controllers)
        if (dynamic_cast<ILayoutGroup*>(c) == nullptr) apply(c);
    for (ILayoutController* c : controllers)
        if (dynamic_cast<ILayoutGroup*>(c) != nullptr) apply(c);
    // Children follow their parent, so a nested group divides the size it was just given.
    for (RectTransform* child : childRects(rect)) control(*child, axis);
}

}  // namespace

RectTransform& LayoutRebuilder::layoutRootOf(RectTransform& rect) {
    RectTransform* root = &rect;
    // Climbs only through an unbroken chain of groups. For C in group B in group A the root is A;
    // with a plain rect between A and B it is B.
    for (RectTransform* p = rect.parentRect(); p != nullptr && hasLayoutGroup(*p);
         p = p->parentRect())
        root = p;
    return *root;
}

void LayoutRebuilder::markLayoutForRebuild(RectTransform& rect) {
    CanvasUpdate* update = CanvasUpdate::current();
    if (update == nullptr || !rect.sceneObject().activeInHierarchy()) return;
    RectTransform& root = layoutRootOf(rect);
    // A root without an enabled controller has nothing to place, so it is not queued.
    if (hasController(root)) update->queueLayout(root);
}

void LayoutRebuilder::forceRebuildLayoutImmediate(RectTransform& root) {
    // The order matters: heights are calculated only after widths are set, as wrapped text needs
    // its final width.
    calculate(root, RectAxis::Horizontal);
    control(root, RectAxis::Horizontal);
    calculate(root, RectAxis::Vertical);
    control(root, RectAxis::Vertical);
}

}  // namespace engine
