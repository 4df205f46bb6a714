/*
 * Gathers the content object and its active descendants once at logic start, then hands each
 * arriving widget to the first gathered object that is still childless. Placing a widget gives
 * that object a child, which is what marks it as taken.
 */
#include "ui/LNormalContent.h"

#include "engine/assets/ComponentRegistration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace lframe {

ENGINE_COMPONENT(LNormalContent) {
    type.base<LContentBase>();
}

namespace {

void CollectActive(engine::SceneObject& obj, std::vector<engine::Ref<engine::SceneObject>>& out) {
    out.emplace_back(&obj);
    // An inactive child is skipped together with its whole subtree, even if objects below it are
    // active themselves.
    for (engine::Transform* child : obj.transform().children())
        if (child->sceneObject().activeSelf()) CollectActive(child->sceneObject(), out);
}

}  // namespace

void LNormalContent::OnLogicStart() {
    ChildParents.clear();
    if (engine::RectTransform* content = ContentRect.get())
        CollectActive(content->sceneObject(), ChildParents);
}

void LNormalContent::SetParent(engine::SceneObject& obj) {
    for (const auto& slot : ChildParents) {
        if (slot && slot->transform().childCount() == 0) {
            obj.transform().setParent(&slot->transform(), false);
            return;
        }
    }
}

void LNormalContent::OnWidgetLoadDone() {
    OnUpdateData();
}

}  // namespace lframe
