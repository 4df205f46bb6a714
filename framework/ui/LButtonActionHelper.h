// LButtonActionHelper: a click lock and press-and-hold with repeat for a button.
#pragma once

#include "core/FrameAction.h"
#include "core/LBehaviour.h"
#include "engine/input/EventHandlers.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
}

namespace lframe {

/// Put it on a button's object (LFrameExtension::SetButtonClickSafe / SetButtonOnHold do) and
/// bind `OnButtonClick` to the button's click.
///
/// - Click lock: each click makes `mButton` non-interactable for `waitSecondClick` seconds, so a
///   second tap within that time gives no click.
/// - Hold: a press kept down for `waitSecondHold` seconds calls `holdAction(true)`, then again
///   every `waitSecondHoldInterval` seconds while it stays down (0 or less: no repeat), and
///   `holdAction(false)` on release. A shorter press gives no hold callbacks at all.
///
/// The click lock and the hold delay share the one timer `clickTween`: a press that comes while
/// the lock runs starts no hold, and its release leaves the lock running to its end (the button
/// becomes interactable `waitSecondClick` after the click) and reports no hold end. Timers run
/// on scaled game time and end with the component.
///
/// \code
///   auto& helper = *buttonObject->addComponent<lframe::LButtonActionHelper>();
///   helper.mButton = button;
///   helper.waitSecondHold = 0.5f;
///   helper.waitSecondHoldInterval = 0.1f;
///   helper.holdAction = [](bool held) { if (held) addOne(); };
/// \endcode
class LButtonActionHelper : public LBehaviour,
                            public engine::PointerDownHandler,
                            public engine::PointerUpHandler {
public:
    engine::Ref<engine::Button> mButton;
    float waitSecondClick = 0.0f;
    float waitSecondHold = 0.0f;
    float waitSecondHoldInterval = 0.0f;
    /// true when a hold starts and at each repeat, false when a hold ends.
    FrameAction<bool> holdAction;
    /// The one timer of the click lock and the hold delay.
    engine::Tween clickTween;
    /// Kept for templates that name it; nothing runs in it.
    engine::Tween holdTween;
    /// The repeat timer of a hold.
    engine::Tween holdIntervalTween;

    /// Starts the click lock.
    void OnButtonClick();
    /// The hold has started.
    void OnButtonHold();
    void OnPointerDown(engine::PointerEventData& data);
    void OnPointerUp(engine::PointerEventData& data);

    void onPointerDown(engine::PointerEventData& data) override { OnPointerDown(data); }
    void onPointerUp(engine::PointerEventData& data) override { OnPointerUp(data); }

private:
    // What clickTween holds while it runs.
    enum class ClickTimer { None, ClickLock, HoldDelay };
    ClickTimer clickTimer_ = ClickTimer::None;

    void SetButtonInteractable(bool interactable) const;
};

}  // namespace lframe
