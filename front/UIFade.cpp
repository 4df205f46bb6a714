/*
 * Eases a CanvasGroup's opacity towards a target a little further per frame. UIShow and UIHide set
 * the target and the raycast blocking; onUpdate does the moving, first towards the target while
 * isShow holds, then down to zero while isFade holds. OnLogicStart has to run first, since it
 * looks up the group and records the tip that Instance returns.
 */
#include "front/UIFade.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace front {

ENGINE_COMPONENT(UIFade) {
    type.field("showSpeed", &UIFade::showSpeed)
        .field("fadeSpeed", &UIFade::fadeSpeed)
        .operation("UIShow", &UIFade::UIShow)
        .operation("UIHide", &UIFade::UIHide);
}

namespace {

// The last tip that started; a handle, so a destroyed tip reads as none.
engine::Ref<UIFade>& instance() {
    static engine::Ref<UIFade> last;
    return last;
}

// The clamp keeps a long frame from overshooting: speed 4 with a 0.5 s frame gives t = 2, which
// would carry 0 past a target of 1 up to 2.
float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

UIFade* UIFade::Instance() {
    return instance().get();
}

void UIFade::OnLogicStart() {
    instance() = engine::Ref<UIFade>(this);
    canvasGroup =
        engine::Ref<engine::CanvasGroup>(sceneObject().getComponent<engine::CanvasGroup>());
}

void UIFade::UIShow() {
    alpha = 1.0f;
    isShow = true;
    if (engine::CanvasGroup* group = canvasGroup.get()) group->blocksRaycasts = true;
}

void UIFade::UIHide() {
    alpha = 0.0f;
    if (engine::CanvasGroup* group = canvasGroup.get()) group->blocksRaycasts = false;
}

void UIFade::onUpdate() {
    engine::CanvasGroup* group = canvasGroup.get();
    if (group == nullptr) return;
    const float dt = engine::Engine::instance().time().deltaTime;
    if (group->alpha() != alpha && isShow) {
        group->setAlpha(lerp(group->alpha(), alpha, showSpeed * dt));
        // A lerp covers a fraction of the remaining distance, so it only creeps towards the
        // target; snapping within 0.05 gives the phase an end.
        if (std::abs(group->alpha() - alpha) < 0.05f) {
            group->setAlpha(alpha);
            isShow = false;
            isFade = true;
        }
    }
    // The snap above has already cleared isShow, so the first fade-out step follows in the same
    // frame.
    if (isShow) return;
    if (isFade) {
        group->setAlpha(lerp(group->alpha(), 0.0f, fadeSpeed * dt));
        if (std::abs(group->alpha()) < 0.05f) {
            group->setAlpha(0.0f);
            isFade = false;
        }
    }
}

}  // namespace front
