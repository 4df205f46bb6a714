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
    using RequiredComponents = engine::RequiredComponents<RectTransform>;

    [[nodiscard]] const RectOffset& padding() const noexcept { return padding_; }
    void setPadding(const RectOffset& padding);
    [[nodiscard]] TextAlignment childAlignment() const noexcept { return childAlignment_; }
    void setChildAlignment(TextAlignment alignment);

    void calculateLayoutInputHorizontal() override;
    [[nodiscard]] float minWidth() const override { return totalMin_[0]; }
    [[nodiscard]] float preferredWidth() const override { return totalPreferred_[0]; }
    [[nodiscard]] float flexibleWidth() const override { return totalFlexible_[0]; }
    [[nodiscard]] float minHeight() const override { return totalMin_[1]; }
    [[nodiscard]] float preferredHeight() const override { return totalPreferred_[1]; }
    [[nodiscard]] float flexibleHeight() const override { return totalFlexible_[1]; }

    /// The children the last calculateLayoutInputHorizontal() found, in sibling order.
    [[nodiscard]] const std::vector<RectTransform*>& rectChildren() const noexcept {
        return rectChildren_;
    }
    [[nodiscard]] RectTransform& rectTransform() const;
    /// Marks this group's layout for rebuilding.
    void setDirty();

protected:
    LayoutGroup() = default;
    void setLayoutInputForAxis(float min, float preferred, float flexible, RectAxis axis);
    /// Where a block of `requiredSpace` starts along `axis`, from the rect's left or top edge,
    /// padding and alignment taken in.
    [[nodiscard]] float startOffset(RectAxis axis, float requiredSpace) const;
    /// Puts `child` at `position` (from the left or top edge) with `size` along `axis`.
    static void setChildAlongAxis(RectTransform& child, RectAxis axis, float position, float size);
    /// The same keeping the child's size.
    static void setChildAlongAxis(RectTransform& child, RectAxis axis, float position);
    /// The totals the last setLayoutInputForAxis() gave for `axis`.
    [[nodiscard]] float totalMinSize(RectAxis axis) const noexcept {
        return totalMin_[static_cast<std::size_t>(axis)];
    }
    [[nodiscard]] float totalPreferredSize(RectAxis axis) const noexcept {
        return totalPreferred_[static_cast<std::size_t>(axis)];
    }
    [[nodiscard]] float totalFlexibleSize(RectAxis axis) const noexcept {
        return totalFlexible_[static_cast<std::size_t>(axis)];
    }

    void onEnabled() override;
    void onDisabled() override;
    void onRectTransformDimensionsChange() override;
    void onTransformChildrenChanged() override;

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
