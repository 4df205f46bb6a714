// Layout elements: a rect's sizes for layout, set by hand.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

/// Overrides the sizes layout reads for its object (values below 0 leave the other elements'
/// answer), with priority 1 over graphics and groups; `ignoreLayout` takes the object out of
/// the layout group above.
///
/// \code
///   auto& e = item->addComponent<engine::LayoutElement>();
///   e.preferredHeight = 48;
/// \endcode
class LayoutElement final : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignore = false;
    float minWidthValue = -1.0f;
    float minHeightValue = -1.0f;
    float preferredWidthValue = -1.0f;
    float preferredHeightValue = -1.0f;
    float flexibleWidthValue = -1.0f;
    float flexibleHeightValue = -1.0f;
    int priority = 1;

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
};

}  // namespace engine
