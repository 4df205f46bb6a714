/*
 * Spreads a row of widgets evenly by computing the horizontal spacing of the grid layout on the
 * same object, with the first widget standing for the width of all.
 */
#include "ui/LContentLayout_Center.h"

#include "engine/assets/ComponentRegistration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace lframe {

ENGINE_COMPONENT(LContentLayout_Center) {
    type.base<LContentBase>();
}

void LContentLayout_Center::OnLogicStart() {
    GridLayout = sceneObject().getComponent<engine::GridLayoutGroup>();
}

void LContentLayout_Center::SetParent(engine::SceneObject& obj) {
    obj.transform().setParent(&sceneObject().transform(), false);
}

void LContentLayout_Center::UpdateRectsize(int count) {
    engine::GridLayoutGroup* grid = GridLayout.get();
    engine::RectTransform* content = ContentRect.get();
    if (grid == nullptr || content == nullptr) return;
    float w = 0.0f;
    if (!mWidgets.empty() && mWidgets.front())
        if (auto* rect = mWidgets.front()->sceneObject().getComponent<engine::RectTransform>())
            w = rect->sizeDelta().x;
    const float c = content->sizeDelta().x;
    const float n = static_cast<float>(count);
    // With a content 500 wide and 3 widgets of 100, the remaining 200 is shared by 4 gaps, so the
    // spacing is 50. The vertical spacing is kept.
    grid->setSpacing({(c - w * n) / (n + 1.0f), grid->spacing().y});
}

}  // namespace lframe
