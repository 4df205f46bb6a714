// Sliders: a control that holds a value between a minimum and a maximum.
#pragma once

#include <glm/vec2.hpp>

#include "engine/assets/Event.h"
#include "engine/object/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SlideDirection.h"

namespace engine {

class Camera;

/// A slider. The value stays within minValue..maxValue (rounded to whole numbers with
/// `wholeNumbers`); setValue() from code fires `onValueChanged` with the new value when it
/// changes, setValueWithoutNotify() does not. The fill rect's anchors cover the low end up to
/// the value and the handle rect's anchors sit at it, along `direction`.
///
/// setValueFromScreenPoint() is what a press or a drag of the left button (or a finger) on the
/// slider does: the value under the point in the handle's (or else the fill's) parent rect. A
/// slider drags from the first pixel (no drag threshold).
///
/// Keys: while the slider is selected, the arrow keys along its axis step the value toward
/// the key's end (1 with wholeNumbers, else a tenth of the range), once a press and again at
/// the input module's repeat pace while held (PointerInputModule's moves); the keys across its
/// axis, and those along it where navigation names a target, move the selection as for any
/// control.
///
/// \code
///   auto& volume = *object->addComponent<engine::Slider>();
///   volume.setMaxValue(100);
///   volume.setWholeNumbers(true);
///   volume.onValueChanged.addListener([](float v) { setVolume(v); });
///   volume.setValue(42.4f);             // setVolume(42)
/// \endcode
class Slider final : public Selectable, public InitializePotentialDragHandler, public DragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    [[nodiscard]] float value() const noexcept { return value_; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    /// The value as 0..1 of the range (0 when the range is empty).
    [[nodiscard]] float normalizedValue() const noexcept;
    void setNormalizedValue(float normalized);

    [[nodiscard]] float minValue() const noexcept { return min_; }
    [[nodiscard]] float maxValue() const noexcept { return max_; }
    /// Re-clamps the value, which fires onValueChanged when that moves it.
    void setMinValue(float min);
    void setMaxValue(float max);
    [[nodiscard]] bool wholeNumbers() const noexcept { return whole_; }
    void setWholeNumbers(bool whole);
    [[nodiscard]] SlideDirection direction() const noexcept { return direction_; }
    void setDirection(SlideDirection direction);

    /// False (nothing changes) when the slider is not interactable or has no rect to measure.
    bool setValueFromScreenPoint(glm::vec2 screenPoint, const Camera* camera);

    void onMove(AxisEventData& data) override;
    [[nodiscard]] Selectable* findSelectableOnLeft() const override;
    [[nodiscard]] Selectable* findSelectableOnRight() const override;
    [[nodiscard]] Selectable* findSelectableOnUp() const override;
    [[nodiscard]] Selectable* findSelectableOnDown() const override;

    void onPointerDown(PointerEventData& data) override;
    void onInitializePotentialDrag(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;

protected:
    void onEnabled() override;

private:
    [[nodiscard]] float clampValue(float value) const noexcept;
    void set(float value, bool notify);
    void updateVisuals();
    /// Whether moves along `axis` are the slider's own (automatic navigation).
    [[nodiscard]] bool alongAutomatically(int axis) const noexcept;

    float value_ = 0.0f;
    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    SlideDirection direction_ = SlideDirection::LeftToRight;
};

}  // namespace engine
