/*
 * Arranges a content list through grid layouts stacked along the scroll direction. The grids are
 * collected once at start; UpdateRectsize then places them end to end and fits the content to the
 * result. Widgets are put under this object, and each refresh matches them to the data by their
 * dataIndex, not by their place in the list.
 */
#include "ui/LContentLayout.h"

#include "engine/assets/ComponentRegistration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tools/LFrameExtension_SceneObject.h"

namespace lframe {

ENGINE_COMPONENT(LContentLayout) {
    type.base<LContentBase>();
}

void LContentLayout::OnLogicStart() {
    GridLayouts.clear();
    if (engine::RectTransform* content = ContentRect.get())
        for (auto* grid : content->sceneObject().getComponentsInChildren<engine::GridLayoutGroup>())
            GridLayouts.emplace_back(grid);
}

void LContentLayout::SetParent(engine::SceneObject& obj) {
    obj.transform().setParent(&sceneObject().transform(), false);
}

// A running offset puts each grid where the one before it ends. In a vertical view, grids 200 and
// 300 high go to y 0 and −200, and the content becomes 500 high.
void LContentLayout::UpdateRectsize(int) {
    engine::RectTransform* content = ContentRect.get();
    if (content == nullptr) return;
    const bool horizontal = mScroll && mScroll->horizontal;
    const bool vertical = mScroll && mScroll->vertical;
    float a = 0.0f;
    float h = 0.0f;
    for (const auto& ref : GridLayouts) {
        engine::GridLayoutGroup* grid = ref.get();
        if (grid == nullptr) continue;
        // The preferred sizes read below come from these two passes, so they run first.
        grid->calculateLayoutInputHorizontal();
        grid->calculateLayoutInputVertical();
        if (horizontal) {
            grid->transform().setLocalPosition({a, 0.0f, 0.0f});
            a += grid->preferredWidth();
            h = grid->preferredHeight();
        } else if (vertical) {
            grid->transform().setLocalPosition({0.0f, -h, 0.0f});
            a = grid->preferredWidth();
            h += grid->preferredHeight();
        }
    }
    content->setSizeDelta({a, h});
    engine::LayoutRebuilder::forceRebuildLayoutImmediate(*content);
}

void LContentLayout::OnWidgetLoadDone() {
    OnUpdateData();
}

void LContentLayout::OnUpdateData() {
    for (const auto& ref : mWidgets) {
        LBase_Widget* widget = ref.get();
        if (widget == nullptr) continue;
        const int index = widget->dataIndex();
        // DataCount() is 0 while no data is bound, so mDataList is only dereferenced when it holds
        // a value.
        if (index >= 0 && index < DataCount()) {
            LFrameExtension::DoSetActive(&widget->sceneObject(), true);
            widget->OnUpdateData((*mDataList)[static_cast<std::size_t>(index)]);
        } else {
            LFrameExtension::DoSetActive(&widget->sceneObject(), false);
            widget->OnDataInvalid();
        }
    }
}

}  // namespace lframe
