/*
 * Gathers an object's renderers once and then switches them as a group. Get finds or adds the
 * component, OnLogicInit fills the list and the setters walk it, so a setter called before
 * OnLogicInit changes nothing.
 */
#include "media/LRenderer.h"

#include "engine/assets/ComponentRegistration.h"
#include "engine/object/SceneObject.h"

namespace lframe {

ENGINE_COMPONENT(LRenderer) {}

LRenderer& LRenderer::Get(const engine::Ref<engine::SceneObject>& obj) {
    engine::SceneObject& object = *obj;
    if (auto* found = object.getComponent<LRenderer>()) return *found;
    return *object.addComponent<LRenderer>();
}

void LRenderer::OnLogicInit() {
    // A child that is inactive at this moment stays outside both setters even after it is
    // activated.
    for (engine::Renderer* renderer :
         sceneObject().getComponentsInChildren<engine::Renderer>(false))
        mRenders.emplace_back(renderer);
}

void LRenderer::SetVisible(bool visible) {
    for (const auto& ref : mRenders)
        if (engine::Renderer* renderer = ref.get()) renderer->setEnabled(visible);
}

void LRenderer::SetCastShadow(bool bShow) {
    const auto mode = bShow ? engine::ShadowCastingMode::On : engine::ShadowCastingMode::Off;
    for (const auto& ref : mRenders)
        if (engine::Renderer* renderer = ref.get()) renderer->shadowCastingMode = mode;
}

}  // namespace lframe
