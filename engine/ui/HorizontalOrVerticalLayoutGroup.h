// Layout groups that place their children in one row or one column.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

/// The base of HorizontalLayoutGroup and VerticalLayoutGroup: the children one after another
/// along the group's axis, `spacing` apart, inside the padding; across it, each child on its
/// own, aligned by childAlignment.
///
/// Per axis, a child's sizes come from layout (LayoutUtility: min, preferred, flexible) when the
/// group controls that axis (`childControlWidth` / `childControlHeight`), and are its current
/// size otherwise (min = preferred = its size, flexible 0). `childForceExpandWidth` /
/// `childForceExpandHeight` make every child's flexible size at least 1, so the children share
/// any room left over.
///
/// Along the axis, with the group's own min, preferred and flexible totals: a rect smaller
/// than the preferred total gives each child between its min and preferred size (the same share
/// of the way for all); room beyond the preferred total goes to the children by their flexible
/// sizes; with no flexible child, the block of children is aligned by childAlignment. Across
/// the axis, a child takes the room inside the padding, kept between its min and its preferred
/// size (or the whole room when it is flexible), and is aligned within it. A child whose size
/// the group does not control keeps its size and is aligned in the space it is given.
/// `reverseArrangement` places the last child first.
///
/// The group reports to the layout above it: along its axis the sums (plus the spacing between
/// children and the padding), across it the largest child's values plus the padding.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    [[nodiscard]] float spacing() const noexcept { return spacing_; }
    void setSpacing(float spacing) { setProperty(spacing_, spacing); }
    [[nodiscard]] bool childControlWidth() const noexcept { return control_[0]; }
    void setChildControlWidth(bool on) { setProperty(control_[0], on); }
    [[nodiscard]] bool childControlHeight() const noexcept { return control_[1]; }
    void setChildControlHeight(bool on) { setProperty(control_[1], on); }
    [[nodiscard]] bool childForceExpandWidth() const noexcept { return expand_[0]; }
    void setChildForceExpandWidth(bool on) { setProperty(expand_[0], on); }
    [[nodiscard]] bool childForceExpandHeight() const noexcept { return expand_[1]; }
    void setChildForceExpandHeight(bool on) { setProperty(expand_[1], on); }
    [[nodiscard]] bool reverseArrangement() const noexcept { return reverse_; }
    void setReverseArrangement(bool on) { setProperty(reverse_, on); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    /// Sums the children's sizes along `axis` into the group's layout input.
    void calculateAlongAxis(RectAxis axis);
    /// Places and sizes the children along `axis`.
    void setChildrenAlongAxis(RectAxis axis);

private:
    struct ChildSizes {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    [[nodiscard]] ChildSizes childSizes(const RectTransform& child, RectAxis axis) const;
    /// Whether `axis` runs across the children's line rather than along it.
    [[nodiscard]] bool isAcross(RectAxis axis) const noexcept {
        return vertical_ != (axis == RectAxis::Vertical);
    }

    bool vertical_;
    float spacing_ = 0.0f;
    bool control_[2] = {true, true};
    bool expand_[2] = {true, true};
    bool reverse_ = false;
};

}  // namespace engine
