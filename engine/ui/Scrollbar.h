// Scrollbars: a control that holds a position 0..1 and shows a handle of a given size.
#pragma once

#include "engine/assets/Event.h"
#include "engine/object/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SlideDirection.h"

namespace engine {

/// A scrollbar: `value` 0..1 (snapped to `numberOfSteps` positions when that is above 1) and
/// `size` 0..1, the handle's share of the track. setValue() from code fires `onValueChanged`
/// when the value changes; setValueWithoutNotify() does not. The handle rect's anchors span
/// value × (1 − size) .. that + size along `direction`. A scroll view drives the scrollbars it
/// is given.
///
/// \code
///   bar.setSize(0.25f);
///   bar.onValueChanged.addListener([](float v) { engine::Log::info("at {0}", v); });
///   bar.setValue(1.5f);                 // stored as 1
/// \endcode
class Scrollbar final : public Selectable {
public:
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    [[nodiscard]] float value() const noexcept { return value_; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    [[nodiscard]] float size() const noexcept { return size_; }
    /// Clamped to 0..1.
    void setSize(float size);
    [[nodiscard]] int numberOfSteps() const noexcept { return steps_; }
    /// 0 or 1: continuous; otherwise the value snaps to that many positions (clamped to 0..11).
    void setNumberOfSteps(int steps);
    [[nodiscard]] SlideDirection direction() const noexcept { return direction_; }
    void setDirection(SlideDirection direction);

protected:
    void onEnabled() override;

private:
    void set(float value, bool notify);
    void updateVisuals();

    float value_ = 0.0f;
    float size_ = 0.2f;
    int steps_ = 0;
    SlideDirection direction_ = SlideDirection::LeftToRight;
};

}  // namespace engine
