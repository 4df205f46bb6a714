// Scrollbars: a control that holds a position 0..1 and shows a handle of a given size.
#pragma once

#include <glm/vec2.hpp>

#include "engine/assets/Event.h"
#include "engine/input/HoldRepeat.h"
#include "engine/object/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SlideDirection.h"

namespace engine {

class Camera;

/// A scrollbar: `value` 0..1 (snapped to `numberOfSteps` positions when that is above 1) and
/// `size` 0..1, the handle's share of the track. setValue() from code fires `onValueChanged`
/// when the value changes; setValueWithoutNotify() does not. The handle rect's anchors span
/// value × (1 − size) .. that + size along `direction`. A scroll view drives the scrollbars it
/// is given, and follows them when they move.
///
/// The pointer (the left button or a finger, while interactable), in the handle's parent rect:
/// - dragging the handle moves it with the pointer, kept at the point it was grabbed by, and
///   the value follows (clamped to 0..1, snapped to the steps, `onValueChanged` on each
///   change). A drag starts on the first pixel (no drag threshold); one that starts on the
///   track puts the handle's centre under the pointer.
/// - a press on the track beside the handle moves the value one handle size (`size`) toward
///   the pointer; held still, it steps again at the input module's repeat pace (HoldRepeat)
///   until the handle reaches the pointer, the press ends or a drag starts.
///
/// \code
///   bar.setSize(0.25f);
///   bar.onValueChanged.addListener([](float v) { engine::Log::info("at {0}", v); });
///   bar.setValue(1.5f);                 // stored as 1
/// \endcode
class Scrollbar final : public Selectable,
                        public InitializePotentialDragHandler,
                        public BeginDragHandler,
                        public DragHandler,
                        public EndDragHandler {
public:
    /// The rect whose anchors the bar sets; its parent rect is the track. Without it the bar
    /// shows nothing and pointers do not move it.
    Ref<RectTransform> handleRect;
    /// Fired with the new value after each change that is not silent.
    Event<float> onValueChanged;

    /// The value (0 for a new bar), kept within 0..1 (NaN counts as 0) and snapped to the
    /// steps. Setting the value it has does nothing.
    /// @{
    [[nodiscard]] float value() const noexcept { return value_; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    /// @}
    /// The handle's share of the track (0.2 for a new bar); kept within 0..1, NaN counts as 0.
    /// @{
    [[nodiscard]] float size() const noexcept { return size_; }
    void setSize(float size);
    /// @}
    /// 0 or 1 (0 for a new bar): continuous; otherwise the value snaps to that many positions.
    [[nodiscard]] int numberOfSteps() const noexcept { return steps_; }
    /// Kept within 0..11; snaps the value now, with onValueChanged when that moves it.
    void setNumberOfSteps(int steps);
    /// Which way the value grows on the screen (LeftToRight for a new bar).
    /// @{
    [[nodiscard]] SlideDirection direction() const noexcept { return direction_; }
    void setDirection(SlideDirection direction);
    /// @}

    /// The arrow keys along the bar's axis, while it is selected: one step a press (1 /
    /// (numberOfSteps − 1), or 0.1 without steps) toward the key's end of the bar, repeated at
    /// the input module's pace while held (PointerInputModule's moves); across the axis, or
    /// along it where navigation names a target, the selection moves as for any control.
    void onMove(AxisEventData& data) override;
    /// As for any control, except that with Automatic navigation the two directions along the
    /// bar's axis give nullptr: those moves step the value.
    /// @{
    [[nodiscard]] Selectable* findSelectableOnLeft() const override;
    [[nodiscard]] Selectable* findSelectableOnRight() const override;
    [[nodiscard]] Selectable* findSelectableOnUp() const override;
    [[nodiscard]] Selectable* findSelectableOnDown() const override;
    /// @}

    /// The pointer's press on the track, its drag of the handle, as the class documentation
    /// says; other buttons than the left one only change the control's state.
    /// @{
    void onPointerDown(PointerEventData& data) override;
    void onPointerUp(PointerEventData& data) override;
    void onInitializePotentialDrag(PointerEventData& data) override;
    void onBeginDrag(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    void onEndDrag(PointerEventData& data) override;
    /// @}

protected:
    /// Places the handle for the value.
    void onEnabled() override;
    /// Ends a held press on the track and a drag.
    void onDisabled() override;
    /// Steps a held press on the track at the repeat pace; a bar that stops being interactable
    /// lets it go.
    void onUpdate() override;

private:
    void set(float value, bool notify);
    void updateVisuals();
    /// One step toward the point; false when the handle is under it (or nothing to measure).
    bool stepToward(glm::vec2 screenPoint, const Camera* camera);
    void dragTo(glm::vec2 screenPoint, const Camera* camera);
    [[nodiscard]] float keyStep() const noexcept;
    /// Whether moves along `axis` are the bar's own (automatic navigation).
    [[nodiscard]] bool alongAutomatically(int axis) const noexcept;

    float value_ = 0.0f;
    float size_ = 0.2f;
    int steps_ = 0;
    SlideDirection direction_ = SlideDirection::LeftToRight;
    // A press on the track, held: where, through which camera, and its repeat.
    bool trackHeld_ = false;
    glm::vec2 trackPoint_{0.0f};
    Ref<Camera> trackCamera_;
    HoldRepeat trackRepeat_;
    // A drag of the handle: the grabbed point relative to the handle's centre.
    bool dragging_ = false;
    glm::vec2 grabOffset_{0.0f};
};

}  // namespace engine
