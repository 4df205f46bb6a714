/*
 * Measures children placed in one line and divides the group's rect among them. For each axis
 * calculateAlongAxis() combines the results of childSizes() into the group's totals, and
 * setChildrenAlongAxis() later compares those totals with the rect's actual size. The calculation
 * must therefore come first, and be repeated when children or settings change, or the shares would
 * rest on stale totals.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/ui/LayoutUtility.h"

namespace engine {

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::childSizes(
    const RectTransform& child, RectAxis axis) const {
    const auto i = static_cast<std::size_t>(axis);
    ChildSizes sizes;
    if (control_[i]) {
        sizes.min = LayoutUtility::minSize(child, axis);
        sizes.preferred = LayoutUtility::preferredSize(child, axis);
        sizes.flexible = LayoutUtility::flexibleSize(child, axis);
    } else {
        // A child the group does not size keeps what it has; its anchors are made a point, so
        // its size delta is its size.
        sizes.min = sizes.preferred = child.sizeDelta()[static_cast<int>(i)];
    }
    // This holds for a child the group does not size as well: it gets a larger space to be aligned
    // in, not a larger size.
    if (expand_[i]) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::calculateAlongAxis(RectAxis axis) {
    const float padding = static_cast<float>(
        axis == RectAxis::Horizontal ? this->padding().horizontal() : this->padding().vertical());
    const bool across = isAcross(axis);
    float min = padding;
    float preferred = padding;
    float flexible = 0.0f;
    for (const RectTransform* child : rectChildren()) {
        const ChildSizes s = childSizes(*child, axis);
        if (across) {
            min = std::max(min, s.min + padding);
            preferred = std::max(preferred, s.preferred + padding);
            flexible = std::max(flexible, s.flexible);
        } else {
            min += s.min + spacing_;
            preferred += s.preferred + spacing_;
            flexible += s.flexible;
        }
    }
    // The loop added a spacing after each child, so the last is taken back: three children of 50
    // with spacing 5 and padding 10 give 10 + 165 - 5 = 170. With no children there is none to
    // take back.
    if (!across && !rectChildren().empty()) {
        min -= spacing_;
        preferred -= spacing_;
    }
    setLayoutInputForAxis(min, std::max(min, preferred), flexible, axis);
}

void HorizontalOrVerticalLayoutGroup::setChildrenAlongAxis(RectAxis axis) {
    const auto& children = rectChildren();
    const auto i = static_cast<std::size_t>(axis);
    const bool horizontal = axis == RectAxis::Horizontal;
    const float size = horizontal ? rectTransform().rect().width : rectTransform().rect().height;
    const float alignment =
        horizontal ? horizontalShare(childAlignment()) : verticalShare(childAlignment());
    const auto padding =
        static_cast<float>(horizontal ? this->padding().horizontal() : this->padding().vertical());
    auto place = [&](RectTransform& child, float position, float space) {
        if (control_[i]) {
            setChildAlongAxis(child, axis, position, space);
        } else {
            // A child of 40 in a space of 100 with an alignment share of 0.5 moves in by 30.
            const float inCell = (space - child.sizeDelta()[static_cast<int>(i)]) * alignment;
            setChildAlongAxis(child, axis, position + inCell);
        }
    };

    if (isAcross(axis)) {
        const float inner = size - padding;
        for (RectTransform* child : children) {
            const ChildSizes s = childSizes(*child, axis);
            // With 80 inside the padding, min 20 and preferred 50, a child gets 50, or 80 when
            // flexible; with only 10 inside it still gets 20 and sticks out. The inner max keeps
            // the clamp's bounds in order when preferred is below min.
            const float space =
                std::clamp(inner, s.min, std::max(s.min, s.flexible > 0.0f ? size : s.preferred));
            place(*child, startOffset(axis, space), space);
        }
        return;
    }

    float position = static_cast<float>(horizontal ? this->padding().left : this->padding().top);
    float perFlexible = 0.0f;
    // The totals include the padding, so they are compared with the full size; startOffset() below
    // is given the block without it.
    const float surplus = size - totalPreferredSize(axis);
    if (surplus > 0.0f) {
        if (totalFlexibleSize(axis) == 0.0f)
            position = startOffset(axis, totalPreferredSize(axis) - padding);
        else
            perFlexible = surplus / totalFlexibleSize(axis);
    }
    // Short of the preferred total, every child gets the same share of the way from its min to
    // its preferred size.
    float towardPreferred = 0.0f;
    // Equal totals would divide by zero. With totals 100 and 200 and a size of 150 the share is
    // 0.5, so a child of min 20 and preferred 60 gets 40.
    if (totalMinSize(axis) != totalPreferredSize(axis))
        towardPreferred = std::clamp(
            (size - totalMinSize(axis)) / (totalPreferredSize(axis) - totalMinSize(axis)), 0.0f,
            1.0f);
    const std::size_t n = children.size();
    for (std::size_t k = 0; k < n; ++k) {
        RectTransform& child = *children[reverse_ ? n - 1 - k : k];
        const ChildSizes s = childSizes(child, axis);
        const float space =
            glm::mix(s.min, s.preferred, towardPreferred) + s.flexible * perFlexible;
        place(child, position, space);
        // Advances by the space given, not the child's own size, so a child that keeps its size
        // does not shift the next one.
        position += space + spacing_;
    }
}

}  // namespace engine
