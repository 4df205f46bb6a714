// Reading the layout sizes of a rect from its layout elements.
#pragma once

#include "engine/ui/RectTransform.h"

namespace engine {

/// The sizes layout sees for a rect, from the enabled ILayoutElement components on its object
/// (see ILayoutElement for priorities). A rect without an opinion has 0 for min and preferred
/// sizes and 0 for flexible ones; the preferred size is never below the min size. The values
/// are the ones the elements computed in their last calculateLayoutInput*: call
/// calculateLayoutInput(rect) first for fresh ones.
///
/// \code
///   engine::LayoutUtility::calculateLayoutInput(grid.rectTransform());
///   float w = engine::LayoutUtility::preferredSize(grid.rectTransform(),
///                                                  engine::RectAxis::Horizontal);
/// \endcode
class LayoutUtility {
public:
    /// The rect's min, preferred and flexible size along `axis`, as the class documentation
    /// says.
    /// @{
    [[nodiscard]] static float minSize(const RectTransform& rect, RectAxis axis);
    [[nodiscard]] static float preferredSize(const RectTransform& rect, RectAxis axis);
    [[nodiscard]] static float flexibleSize(const RectTransform& rect, RectAxis axis);
    /// @}
    /// Runs calculateLayoutInputHorizontal and then calculateLayoutInputVertical of the
    /// elements on `rect`'s object.
    static void calculateLayoutInput(RectTransform& rect);
};

}  // namespace engine
