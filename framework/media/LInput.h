// LInput: the input module. It samples one pointer into the shared input record every frame,
// raises the touch, key and back-key callbacks, and answers whether the pointer is over UI.
#pragma once

#include <glm/vec2.hpp>

#include "core/FrameAction.h"
#include "core/LBase_Module.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerInputModule.h"
#include "engine/object/Ref.h"
#include "media/SInputInfo.h"
#include "time/LTime.h"

namespace lframe {

/// The input module, made by the frame root during start-up (`LFrame::Input()`), on the kept-alive
/// object "LInput" that also carries the app's UI event system and its pointer input module
/// (the module requires both, so they come with it).
///
/// Every frame, after all per-frame updates (its after-update callback; the event system has
/// already delivered this frame's UI events at the end of the update phase):
/// 1. `UpdateInputInfo`; 2. `OnTouchAction` when a pointer was sampled; 3. on the frame it went
/// down `OnTouchBegan`, then `OnTouchOverUIFalse` when it is not over UI; 4. on the frame it went
/// up `OnTouchEnd`; 5. `OnAnyKey` while any key or mouse button is held; 6. `GetInputKeyEvent`.
///
/// Sampling: in the authoring environment the left mouse button (down → Began, up → Ended, held
/// → Moved); elsewhere the first touch of the frame (on the desktop host the mouse is that
/// touch). The back key is Escape (the device's back button arrives as it): each release calls
/// `OnBackButtonClicked` with the real time since the previous release (since 0 for the first),
/// on the clock of the time module's `RealTime` (read from the engine, so it is right also
/// before the time module exists).
///
/// Disabling the event system (`SetEventSystemEffective(false)`) stops the UI's events; this
/// module's sampling and callbacks go on. There are no messages: without a current event system
/// `CurrentSelectedObject` is absent and `IsOverUI` is false. Unset callbacks are skipped.
///
/// \code
///   auto& input = lframe::LFrame::Input();
///   input.OnTouchOverUIFalse += lframe::FrameAction<lframe::SInputInfo&>(
///       [](lframe::SInputInfo& info) { MoveHeroTo(info.position); });
///   input.OnBackButtonClicked += lframe::FrameAction<lframe::LTime::TimeSpan>(
///       [](lframe::LTime::TimeSpan span) { if (span.count() < 500) QuitGame(); });
///   glm::vec2 design = input.InputRectPosition();
/// \endcode
class LInput : public LBase_Module {
public:
    using RequiredComponents =
        engine::RequiredComponents<engine::EventSystem, engine::PointerInputModule>;

    /// Every frame in which a pointer is sampled.
    FrameAction<SInputInfo&> OnTouchAction;
    /// The frame in which the pointer goes down.
    FrameAction<SInputInfo&> OnTouchBegan;
    /// The frame in which the pointer goes up.
    FrameAction<SInputInfo&> OnTouchEnd;
    /// Every frame in which any key or mouse button is held.
    FrameAction<SInputInfo&> OnAnyKey;
    /// The frame in which the pointer goes down outside any UI graphic.
    FrameAction<SInputInfo&> OnTouchOverUIFalse;
    /// Each release of the back key, with the real time since the previous one.
    FrameAction<LTime::TimeSpan> OnBackButtonClicked;
    /// Real-time seconds of the last back-key release; 0 at start.
    float lastClickTime = 0.0f;

    /// The shared input record.
    [[nodiscard]] const SInputInfo& InputInfo() const noexcept { return _inputInfo; }
    /// The pointer position in design units (`DevelopScreenSize`) relative to the screen's
    /// centre, in units in which the screen's height is the design height.
    [[nodiscard]] glm::vec2 InputRectPosition() const;
    /// Whether the current pointer position is over a UI graphic (hits of physics raycasters
    /// do not count).
    [[nodiscard]] bool IsOverUI() const;
    /// Enables or disables the module's UI event system.
    void SetEventSystemEffective(bool isEffective);
    /// Samples the pointer into the record.
    void UpdateInputInfo();
    /// Checks the back key.
    void GetInputKeyEvent();

    /// Finds the event system on the module's own object.
    void StartLogic() override;

protected:
    void onLateUpdate() override;

private:
    SInputInfo _inputInfo;
    engine::Ref<engine::EventSystem> _eventSystem;
};

}  // namespace lframe
