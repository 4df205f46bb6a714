// Layout elements: a rect's sizes for layout, set by hand.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

/// Overrides the sizes layout reads for its object (values below 0 leave the other elements'
/// answer), with priority 1 over graphics and groups; `ignore` (stored as "ignoreLayout")
/// takes the object out of the layout group above. A disabled element is not read.
///
/// The values are plain fields: changing one does not mark the layout for rebuilding. Set
/// them before the layout first runs, or mark it (LayoutRebuilder::markLayoutForRebuild).
///
/// \code
///   auto& e = *item->addComponent<engine::LayoutElement>();
///   e.preferredHeightValue = 48;
/// \endcode
class LayoutElement final : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    /// Whether the layout group above leaves the object out (off for a new element).
    bool ignore = false;
    /// The sizes the element answers with (ILayoutElement); -1, no opinion, for a new element.
    /// @{
    float minWidthValue = -1.0f;
    float minHeightValue = -1.0f;
    float preferredWidthValue = -1.0f;
    float preferredHeightValue = -1.0f;
    float flexibleWidthValue = -1.0f;
    float flexibleHeightValue = -1.0f;
    /// @}
    /// The element's layoutPriority() (1 for a new element).
    int priority = 1;

    /// The ILayoutElement answers: the fields above as they stand.
    /// @{
    void calculateLayoutInputHorizontal() override {}
    void calculateLayoutInputVertical() override {}
    [[nodiscard]] float minWidth() const override { return minWidthValue; }
    [[nodiscard]] float preferredWidth() const override { return preferredWidthValue; }
    [[nodiscard]] float flexibleWidth() const override { return flexibleWidthValue; }
    [[nodiscard]] float minHeight() const override { return minHeightValue; }
    [[nodiscard]] float preferredHeight() const override { return preferredHeightValue; }
    [[nodiscard]] float flexibleHeight() const override { return flexibleHeightValue; }
    [[nodiscard]] int layoutPriority() const override { return priority; }
    [[nodiscard]] bool ignoreLayout() const override { return ignore; }
    /// @}
};

}  // namespace engine
