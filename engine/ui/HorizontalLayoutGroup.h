// Horizontal layout groups: children in a row.
#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

/// Its children in a row, left to right (right to left with reverseArrangement).
///
/// \code
///   auto& row = *toolbar->addComponent<engine::HorizontalLayoutGroup>();
///   row.setPadding({8, 8, 4, 4});
///   row.setSpacing(6);
///   row.setChildForceExpandWidth(false);    // buttons keep their preferred widths
///   row.setChildAlignment(engine::TextAlignment::MiddleRight);
/// \endcode
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}

    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override;
    void setLayoutHorizontal() override;
    void setLayoutVertical() override;
};

}  // namespace engine
