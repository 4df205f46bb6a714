/*
 * Holds what layout groups share: gathering the children to place, storing the sizes reported
 * upward, turning offsets from the upper-left corner into anchors and positions, and queuing
 * rebuilds. The child list is filled in the horizontal calculation and stays as it is until the
 * next one. The totals are indexed by RectAxis, so Horizontal must be 0 and Vertical 1.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/object/SceneObject.h"
#include "engine/object/detail/ComponentCast.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
namespace {

bool ignoresLayout(const SceneObject& object) {
    for (Component* c : object.components())
        if (auto* ignorer = detail::componentCast<ILayoutIgnorer>(c);
            ignorer != nullptr && c->enabled() && ignorer->ignoreLayout())
            return true;
    return false;
}

}  // namespace

RectTransform& LayoutGroup::rectTransform() const {
    return *sceneObject().getComponent<RectTransform>();
}

void LayoutGroup::setPadding(const RectOffset& padding) {
    setProperty(padding_, padding);
}

void LayoutGroup::setChildAlignment(TextAlignment alignment) {
    setProperty(childAlignment_, alignment);
}

void LayoutGroup::setDirty() {
    // A group that is off queues nothing; onEnabled() marks it when it comes back.
    if (!isActiveAndEnabled()) return;
    if (auto* rect = sceneObject().getComponent<RectTransform>())
        LayoutRebuilder::markLayoutForRebuild(*rect);
}

void LayoutGroup::calculateLayoutInputHorizontal() {
    rectChildren_.clear();
    for (const Transform* child : transform().children()) {
        const SceneObject& o = child->sceneObject();
        auto* rect = o.getComponent<RectTransform>();
        if (rect == nullptr || !o.activeInHierarchy() || ignoresLayout(o)) continue;
        rectChildren_.push_back(rect);
    }
}

void LayoutGroup::setLayoutInputForAxis(float min, float preferred, float flexible, RectAxis axis) {
    const auto i = static_cast<std::size_t>(axis);
    totalMin_[i] = min;
    totalPreferred_[i] = preferred;
    totalFlexible_[i] = flexible;
}

float LayoutGroup::startOffset(RectAxis axis, float requiredSpace) const {
    const bool horizontal = axis == RectAxis::Horizontal;
    const float available = horizontal ? rectTransform().rect().width - padding_.horizontal()
                                       : rectTransform().rect().height - padding_.vertical();
    const float share =
        horizontal ? horizontalShare(childAlignment_) : verticalShare(childAlignment_);
    const float before = static_cast<float>(horizontal ? padding_.left : padding_.top);
    // Width 200, padding 10 on both sides and 100 required leave 80 spare; a share of 0.5 starts
    // the block at 10 + 40 = 50. When the children need more than there is, the spare is negative
    // and any share above 0 moves the start before the padding.
    return before + (available - requiredSpace) * share;
}

void LayoutGroup::setChildAlongAxis(RectTransform& child, RectAxis axis, float position,
                                    float size) {
    const auto i = static_cast<int>(axis);
    glm::vec2 anchorMin = child.anchorMin();
    glm::vec2 anchorMax = child.anchorMax();
    // Measured from the parent's upper-left corner: x rightward, y downward.
    anchorMin[i] = anchorMax[i] = i == 0 ? 0.0f : 1.0f;
    if (child.anchorMin() != anchorMin) child.setAnchorMin(anchorMin);
    if (child.anchorMax() != anchorMax) child.setAnchorMax(anchorMax);
    glm::vec2 delta = child.sizeDelta();
    // With both anchors at one point on this axis, the size delta is the size itself.
    delta[i] = size;
    if (child.sizeDelta() != delta) child.setSizeDelta(delta);
    glm::vec2 anchored = child.anchoredPosition();
    // The pivot is what gets positioned. Position 10, size 100, pivot 0.5 gives x = 60;
    // vertically, position 10, size 40, pivot 0.5 gives y = -30, because y grows upward and the
    // pivot counts from the bottom.
    anchored[i] =
        i == 0 ? position + size * child.pivot()[i] : -position - size * (1.0f - child.pivot()[i]);
    child.setAnchoredPosition(anchored);
}

void LayoutGroup::setChildAlongAxis(RectTransform& child, RectAxis axis, float position) {
    setChildAlongAxis(child, axis, position, child.sizeDelta()[static_cast<int>(axis)]);
}

void LayoutGroup::onEnabled() {
    setDirty();
}

// Marks directly because setDirty() ignores a group that is not active and enabled.
void LayoutGroup::onDisabled() {
    // The rect's own layout root may hold more than this group; it is rebuilt without it.
    if (auto* rect = sceneObject().getComponent<RectTransform>())
        LayoutRebuilder::markLayoutForRebuild(*rect);
}

void LayoutGroup::onRectTransformDimensionsChange() {
    setDirty();
}

void LayoutGroup::onTransformChildrenChanged() {
    setDirty();
}

}  // namespace engine
