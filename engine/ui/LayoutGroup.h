// The base of layout groups: components that place their children's rects.
#pragma once

#include <array>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "engine/text/TextSettings.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectChangeListener.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// A layout group places the rects of its object's active children (those with a rect
/// transform and no layout ignorer that says so), inside its own rect less `padding`; where the
/// children take less room than there is, `childAlignment` says where they sit. It also tells
/// the layout above it its own min, preferred and flexible sizes.
///
/// It marks its layout for rebuilding when one of its settings changes, its rect changes size,
/// a child comes, goes, is switched on or off, or changes place.
///
/// Children placed by a group get anchors and pivot-relative positions from it; what code sets
/// on them directly is overwritten at the next rebuild.
class LayoutGroup : public Behaviour,
                    public ILayoutElement,
                    public ILayoutGroup,
                    public RectChangeListener {
public:
    /// Adding a layout group adds a RectTransform to its object when there is none.
    using RequiredComponents = engine::RequiredComponents<RectTransform>;

    /// The space kept free inside the group's rect, per side (none for a new group). Values are
    /// taken as they are; a negative one lets the children reach past that edge.
    /// @{
    [[nodiscard]] const RectOffset& padding() const noexcept { return padding_; }
    void setPadding(const RectOffset& padding);
    /// @}
    /// Where the children sit when they take less room than there is (UpperLeft for a new
    /// group).
    /// @{
    [[nodiscard]] TextAlignment childAlignment() const noexcept { return childAlignment_; }
    void setChildAlignment(TextAlignment alignment);
    /// @}

    /// Collects the children it places (rectChildren()); the derived groups add their sizes.
    void calculateLayoutInputHorizontal() override;
    /// The group's own sizes, as the last layout input pass totalled them from its children
    /// and padding (0 before the first).
    /// @{
    [[nodiscard]] float minWidth() const override { return totalMin_[0]; }
    [[nodiscard]] float preferredWidth() const override { return totalPreferred_[0]; }
    [[nodiscard]] float flexibleWidth() const override { return totalFlexible_[0]; }
    [[nodiscard]] float minHeight() const override { return totalMin_[1]; }
    [[nodiscard]] float preferredHeight() const override { return totalPreferred_[1]; }
    [[nodiscard]] float flexibleHeight() const override { return totalFlexible_[1]; }
    /// @}

    /// The children the last calculateLayoutInputHorizontal() found, in sibling order.
    [[nodiscard]] const std::vector<RectTransform*>& rectChildren() const noexcept {
        return rectChildren_;
    }
    /// The RectTransform on the group's object (RequiredComponents keeps one there).
    [[nodiscard]] RectTransform& rectTransform() const;
    /// Marks this group's layout for rebuilding; does nothing while the group is disabled or its
    /// object inactive (enabling it marks it).
    void setDirty();

protected:
    LayoutGroup() = default;
    /// Stores the group's own sizes along `axis`, which the size getters return.
    void setLayoutInputForAxis(float min, float preferred, float flexible, RectAxis axis);
    /// Where a block of `requiredSpace` starts along `axis`, from the rect's left or top edge,
    /// padding and alignment taken in.
    [[nodiscard]] float startOffset(RectAxis axis, float requiredSpace) const;
    /// Puts `child` at `position` (from the left or top edge) with `size` along `axis`.
    static void setChildAlongAxis(RectTransform& child, RectAxis axis, float position, float size);
    /// The same keeping the child's size.
    static void setChildAlongAxis(RectTransform& child, RectAxis axis, float position);
    /// The totals the last setLayoutInputForAxis() gave for `axis`.
    /// @{
    [[nodiscard]] float totalMinSize(RectAxis axis) const noexcept {
        return totalMin_[static_cast<std::size_t>(axis)];
    }
    [[nodiscard]] float totalPreferredSize(RectAxis axis) const noexcept {
        return totalPreferred_[static_cast<std::size_t>(axis)];
    }
    [[nodiscard]] float totalFlexibleSize(RectAxis axis) const noexcept {
        return totalFlexible_[static_cast<std::size_t>(axis)];
    }
    /// @}

    /// Marks the layout for rebuilding with the group in it.
    void onEnabled() override;
    /// Marks the layout around the group's rect for rebuilding without it.
    void onDisabled() override;
    /// The group's rect changed size, or a child came, went or moved: marks the layout.
    /// @{
    void onRectTransformDimensionsChange() override;
    void onTransformChildrenChanged() override;
    /// @}

    /// Sets a setting and marks the layout when the value differs: the setters of the derived
    /// groups use it.
    template <class T>
    void setProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        setDirty();
    }

private:
    RectOffset padding_;
    TextAlignment childAlignment_ = TextAlignment::UpperLeft;
    std::vector<RectTransform*> rectChildren_;
    std::array<float, 2> totalMin_{};
    std::array<float, 2> totalPreferred_{};
    std::array<float, 2> totalFlexible_{};
};

}  // namespace engine
