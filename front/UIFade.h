// The sign-up screen's tip: fades in to full opacity and straight back out.
#pragma once

#include "core/LBehaviour.h"
#include "engine/object/Ref.h"

namespace engine {
class CanvasGroup;
}

namespace front {

/// Sits on the tip's scene object beside a CanvasGroup, whose alpha it animates. UIShow fades
/// the tip in at `showSpeed` and, from the frame in which it is within 0.05 of `alpha`, out at
/// `fadeSpeed` with no further call: each frame moves the opacity by Lerp(opacity, target,
/// speed × frame time), t clamped to 0..1. With the default speeds at 60 frames a second the
/// tip is fully shown after about 44 frames and gone about 59 frames later. A UIShow while
/// fading out turns back to fading in.
///
/// UIShow also makes the group block pointer raycasts, and that stays on after the fade-out
/// until UIHide, which sets the target opacity to 0 and stops the blocking (neither fade flag
/// changes). Instance() is the last UIFade that started (nullptr before any); a tip without a
/// canvas group does nothing.
///
/// \code
///   {"name": "Tips", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0}},
///       {"type": "Image"}, {"type": "UIFade", "fields": {"showSpeed": 4, "fadeSpeed": 3}}]}
///   front::UIFade::Instance()->UIShow();
/// \endcode
class UIFade : public lframe::LBehaviour {
public:
    float showSpeed = 4.0f;
    float fadeSpeed = 3.0f;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float alpha = 1.0f;
    bool isShow = false;
    bool isFade = false;

    [[nodiscard]] static UIFade* Instance();

    void UIShow();
    void UIHide();

protected:
    void OnLogicStart() override;
    void onUpdate() override;
};

}  // namespace front
