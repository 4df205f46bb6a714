// Vertical layout groups: children in a column.
#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

/// Its children in a column, top to bottom (bottom to top with reverseArrangement).
///
/// \code
///   auto& column = *content->addComponent<engine::VerticalLayoutGroup>();
///   column.setSpacing(4);
///   column.setChildForceExpandHeight(false);
///   content->addComponent<engine::ContentSizeFitter>()->setVerticalFit(
///       engine::FitMode::PreferredSize);     // the list grows with its items
/// \endcode
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}

    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override;
    void setLayoutHorizontal() override;
    void setLayoutVertical() override;
};

}  // namespace engine
