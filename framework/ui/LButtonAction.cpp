/*
 * Turns a button click into form navigation: the listener added at creation leads to OnClick,
 * which can open one form and hide another.
 */
#include "ui/LButtonAction.h"

#include "core/LFrame.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/object/SceneObject.h"
#include "ui/LBase_Form.h"
#include "ui/LForm.h"

namespace lframe {

ENGINE_COMPONENT(LButtonAction) {
    type.field("FormId", &LButtonAction::FormId)
        .field("CloseCurrentWindow", &LButtonAction::CloseCurrentWindow)
        .operation("OnClick", &LButtonAction::OnClick);
}

void LButtonAction::OnLogicInit() {
    mButton = sceneObject().getComponent<engine::Button>();
    // The listener holds a Ref, not a bare this, so a click after this component is gone does
    // nothing.
    if (engine::Button* button = mButton.get())
        button->onClick.addListener([self = engine::Ref<LButtonAction>(this)] {
            if (LButtonAction* action = self.get()) action->OnClick();
        });
}

void LButtonAction::OnClick() {
    // FormId 0 with CloseCurrentWindow set only closes.
    if (FormId > 0) LFrame::Form().ShowUI(FormId, 0);
    if (!CloseCurrentWindow) return;
    if (auto* form = sceneObject().getComponentInParent<LBase_Form>())
        form->SetBehaviourActive(false);
}

}  // namespace lframe
