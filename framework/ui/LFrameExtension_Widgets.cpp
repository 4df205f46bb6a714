/*
 * Attaches button behaviour and word text to existing controls, doing nothing when the target
 * reference is empty. Both button functions go through HelperOn, so safe clicks and press-and-hold
 * on one button share a single LButtonActionHelper, and each call overwrites just the settings it
 * takes.
 */
#include "ui/LFrameExtension_Widgets.h"

#include "engine/object/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tools/LFrameExtension_UI.h"
#include "ui/LButtonActionHelper.h"
#include "ui/LWordParse.h"

namespace lframe::LFrameExtension {

namespace {

LButtonActionHelper& HelperOn(engine::Button& button) {
    if (auto* helper = button.sceneObject().getComponent<LButtonActionHelper>()) return *helper;
    return *button.sceneObject().addComponent<LButtonActionHelper>();
}

}  // namespace

LButtonActionHelper* SetButtonClickSafe(const engine::Ref<engine::Button>& button,
                                        engine::UIAction handler, float waitSecond) {
    engine::Button* b = button.get();
    if (b == nullptr) return nullptr;
    LButtonActionHelper& helper = HelperOn(*b);
    helper.mButton = b;
    helper.waitSecondClick = waitSecond;
    // DoSetOnClick has to come before addListener: it makes the handler the sole run-time one, so
    // a lock listener added earlier would be lost.
    DoSetOnClick(button, std::move(handler));
    // The listener holds a Ref instead of a raw pointer, so a click after the helper is destroyed
    // finds null and does nothing.
    b->onClick.addListener([ref = engine::Ref<LButtonActionHelper>(&helper)] {
        if (LButtonActionHelper* h = ref.get()) h->OnButtonClick();
    });
    return &helper;
}

LButtonActionHelper* SetButtonOnHold(const engine::Ref<engine::Button>& button,
                                     FrameAction<bool> holdAction, float waitSecondHold,
                                     float waitSecondHoldInterval) {
    engine::Button* b = button.get();
    if (b == nullptr) return nullptr;
    LButtonActionHelper& helper = HelperOn(*b);
    helper.mButton = b;
    helper.holdAction = std::move(holdAction);
    helper.waitSecondHold = waitSecondHold;
    helper.waitSecondHoldInterval = waitSecondHoldInterval;
    return &helper;
}

void DoSetWordId(const engine::Ref<engine::Text>& label, int wordId,
                 std::span<const std::string> args) {
    if (!label) return;
    // While LWordParse has no WordIdToText, Parse returns an empty string and the label goes
    // blank.
    DoSetText(label, LWordParse::Parse(wordId, args));
}

}  // namespace lframe::LFrameExtension
