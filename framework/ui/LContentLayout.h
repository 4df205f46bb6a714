// LContentLayout: a list whose widgets are arranged by several grid layouts stacked along the
// scroll direction.
#pragma once

#include <vector>

#include "engine/object/Ref.h"
#include "ui/LContentBase.h"

namespace engine {
class GridLayoutGroup;
}

namespace lframe {

/// The grid layouts in `ContentRect` and its active children (found before the first frame) are
/// stacked one after the other along the scroll direction, and the content is sized to their sum.
/// Widgets go under the list's own object. A widget whose index lies within the data gets its
/// object activated and its item; the others are deactivated and told OnDataInvalid. Their form
/// state is left alone.
///
/// \code
///   auto& list = *content->addComponent<lframe::LContentLayout>();
///   list.ContentRect = content;
///   list.UpdateContentData(&rewards);
///   list.SetWidgetId(WidgetIds::Reward, static_cast<int>(rewards.size()));
/// \endcode
class LContentLayout : public LContentBase {
public:
    std::vector<engine::Ref<engine::GridLayoutGroup>> GridLayouts;

    void SetParent(engine::SceneObject& obj) override;
    /// Stacks the grids and sizes the content to them (the argument is not used).
    void UpdateRectsize(int count) override;
    void OnWidgetLoadDone() override;
    void OnUpdateData() override;

protected:
    void OnLogicStart() override;
};

}  // namespace lframe
