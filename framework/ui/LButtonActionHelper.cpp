/*
 * Runs a button's click lock and its press-and-hold on one shared timer, with a second timer for
 * hold repeats. A press starts the hold delay, whose end calls OnButtonHold; a release stops the
 * repeats and cancels a delay still pending. clickTimer_ records which job the shared timer is
 * doing, so a release can tell the two apart.
 */
#include "ui/LButtonActionHelper.h"

#include "core/LFrameExtension_Callbacks.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/ui/Button.h"

namespace lframe {

ENGINE_COMPONENT(LButtonActionHelper) {
    type.field("mButton", &LButtonActionHelper::mButton)
        .field("waitSecondClick", &LButtonActionHelper::waitSecondClick)
        .field("waitSecondHold", &LButtonActionHelper::waitSecondHold)
        .field("waitSecondHoldInterval", &LButtonActionHelper::waitSecondHoldInterval)
        .operation("OnButtonClick", &LButtonActionHelper::OnButtonClick);
}

void LButtonActionHelper::SetButtonInteractable(bool interactable) const {
    if (engine::Button* button = mButton.get()) button->setInteractable(interactable);
}

void LButtonActionHelper::OnButtonClick() {
    SetButtonInteractable(false);
    if (clickTween.isRunning()) return;
    clickTimer_ = ClickTimer::ClickLock;
    clickTween = engine::Tween::delayedCall(*this, waitSecondClick, [this] {
        clickTimer_ = ClickTimer::None;
        SetButtonInteractable(true);
    });
}

void LButtonActionHelper::OnPointerDown(engine::PointerEventData&) {
    if (clickTween.isRunning()) return;
    clickTimer_ = ClickTimer::HoldDelay;
    clickTween = engine::Tween::delayedCall(*this, waitSecondHold, [this] {
        clickTimer_ = ClickTimer::None;
        OnButtonHold();
    });
}

void LButtonActionHelper::OnButtonHold() {
    LFrameExtension::DoFrameAction(holdAction, true);
    // An interval of 0 leaves the single call above. With waitSecondHold 0.5 and an interval of
    // 0.1, holdAction(true) comes about 0.5, 0.6 and 0.7 seconds after the press.
    if (waitSecondHoldInterval > 0.0f && !holdIntervalTween.isRunning())
        holdIntervalTween = engine::Tween::repeatForever(*this, waitSecondHoldInterval, [this] {
            LFrameExtension::DoFrameAction(holdAction, true);
        });
}

void LButtonActionHelper::OnPointerUp(engine::PointerEventData&) {
    // The repeat ends before the early return below, so it stops on every release and no true can
    // follow the final false.
    if (holdIntervalTween.isRunning()) holdIntervalTween.kill();
    if (clickTween.isRunning()) {
        // Killing a running click lock would leave the button dead: only the hold delay goes.
        if (clickTimer_ == ClickTimer::HoldDelay) {
            clickTween.kill();
            clickTimer_ = ClickTimer::None;
        }
        return;
    }
    LFrameExtension::DoFrameAction(holdAction, false);
}

}  // namespace lframe
