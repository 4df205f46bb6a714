// LContentLayout_Center: a list whose grid layout spreads its widgets evenly across the content.
#pragma once

#include "engine/object/Ref.h"
#include "ui/LContentBase.h"

namespace engine {
class GridLayoutGroup;
}

namespace lframe {

/// Widgets go under the list's own object, arranged by the grid layout on it (found before the
/// first frame). When a load ends in a scroll view, the grid's horizontal spacing is set so that
/// the widgets and the gaps around them share the content's width evenly: (content width −
/// widget width × n) / (n + 1), the widget width being the first widget's.
///
/// \code
///   auto& row = *grid->addComponent<lframe::LContentLayout_Center>();   // beside its grid
///   row.ContentRect = content;
///   row.SetWidgetId(WidgetIds::Medal, 3);
/// \endcode
class LContentLayout_Center : public LContentBase {
public:
    engine::Ref<engine::GridLayoutGroup> GridLayout;

    void SetParent(engine::SceneObject& obj) override;
    void UpdateRectsize(int count) override;

protected:
    void OnLogicStart() override;
};

}  // namespace lframe
