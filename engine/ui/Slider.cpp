/*
 * Keeps a number in a range and moves the fill and handle rects to match it. Presses and drags
 * turn a screen point into a fraction of the track, arrow keys add a step, and both end in set(),
 * as do the setters for the value and the range. set() adjusts the value, then updates the rects,
 * then notifies. The rects are placed through their anchors, so they follow their parent's size
 * without further work here.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/PointerEventData.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/detail/SlideKeys.h"

namespace engine {
namespace {

/// Anchors along `axis` of `rect` set to [low, high], the other axis left alone.
void setAnchorsAlong(RectTransform& rect, int axis, float low, float high) {
    glm::vec2 min = rect.anchorMin();
    glm::vec2 max = rect.anchorMax();
    min[axis] = low;
    max[axis] = high;
    if (rect.anchorMin() != min) rect.setAnchorMin(min);
    if (rect.anchorMax() != max) rect.setAnchorMax(max);
}

}  // namespace

// NaN becomes min_, as clamping would let it through. The bounds are sorted first because
// std::clamp needs low <= high, and min_ may exceed max_.
float Slider::clampValue(float value) const noexcept {
    if (std::isnan(value)) value = min_;
    value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    return whole_ ? std::round(value) : value;
}

void Slider::set(float value, bool notify) {
    value = clampValue(value);
    // Compared after clamping, so pushing past an end that is already reached fires no event.
    if (value == value_) return;
    value_ = value;
    // Done before the event, so listeners find the value and the rects already in step.
    updateVisuals();
    if (notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float value) {
    set(value, true);
}

void Slider::setValueWithoutNotify(float value) {
    set(value, false);
}

float Slider::normalizedValue() const noexcept {
    // An empty range would divide by zero. A range running from 10 down to 0 works too: 7 gives -3
    // / -10 = 0.3.
    return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_);
}

void Slider::setNormalizedValue(float normalized) {
    setValue(min_ + (max_ - min_) * normalized);
}

void Slider::setMinValue(float min) {
    min_ = min;
    set(value_, true);
    // Needed even when set() returns early: 5 in 0..10 is still 5 in 0..20, but its position drops
    // from 0.5 to 0.25.
    updateVisuals();
}

void Slider::setMaxValue(float max) {
    max_ = max;
    set(value_, true);
    updateVisuals();
}

void Slider::setWholeNumbers(bool whole) {
    whole_ = whole;
    set(value_, true);
}

void Slider::setDirection(SlideDirection direction) {
    direction_ = direction;
    updateVisuals();
}

void Slider::updateVisuals() {
    const int axis = axisOf(direction_);
    const bool reversed = isReversed(direction_);
    const float n = std::clamp(normalizedValue(), 0.0f, 1.0f);
    if (RectTransform* fill = fillRect.get()) {
        // At n = 0.3 a reversed fill spans 0.7 to 1 and the handle sits at 0.7.
        if (reversed)
            setAnchorsAlong(*fill, axis, 1.0f - n, 1.0f);
        else
            setAnchorsAlong(*fill, axis, 0.0f, n);
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed ? 1.0f - n : n;
        setAnchorsAlong(*handle, axis, at, at);
    }
}

bool Slider::setValueFromScreenPoint(glm::vec2 screenPoint, const Camera* camera) {
    if (!isInteractable()) return false;
    RectTransform* moving = handleRect ? handleRect.get() : fillRect.get();
    // Measured against the parent, because the anchors are fractions of the parent's rect.
    RectTransform* area = moving != nullptr ? moving->parentRect() : nullptr;
    if (area == nullptr) return false;
    glm::vec2 local;
    if (!RectTransformUtility::screenPointToLocalPointInRectangle(*area, screenPoint, camera,
                                                                  local))
        return false;
    const int axis = axisOf(direction_);
    const Rect r = area->rect();
    const float size = r.size()[axis];
    if (size <= 0.0f) return false;
    // On a track from -50 to 50, a local 25 gives 75 / 100 = 0.75, or 0.25 when reversed. Points
    // beyond the ends stick to them.
    float n = std::clamp((local[axis] - r.min()[axis]) / size, 0.0f, 1.0f);
    if (isReversed(direction_)) n = 1.0f - n;
    setNormalizedValue(n);
    return true;
}

void Slider::onEnabled() {
    Selectable::onEnabled();
    // Assigning fillRect or handleRect moves nothing by itself, and set() skips unchanged values,
    // so the rects are placed here.
    updateVisuals();
}

bool Slider::alongAutomatically(int axis) const noexcept {
    return navigation().mode == NavigationMode::Automatic && axisOf(direction_) == axis;
}

Selectable* Slider::findSelectableOnLeft() const {
    // In automatic mode no neighbour is offered along the slider's own axis; other modes keep the
    // base lookup.
    return alongAutomatically(0) ? nullptr : Selectable::findSelectableOnLeft();
}

Selectable* Slider::findSelectableOnRight() const {
    return alongAutomatically(0) ? nullptr : Selectable::findSelectableOnRight();
}

Selectable* Slider::findSelectableOnUp() const {
    return alongAutomatically(1) ? nullptr : Selectable::findSelectableOnUp();
}

Selectable* Slider::findSelectableOnDown() const {
    return alongAutomatically(1) ? nullptr : Selectable::findSelectableOnDown();
}

void Slider::onMove(AxisEventData& data) {
    const int towardHigh = detail::slideStep(data.moveDir, direction_, *this);
    if (towardHigh == 0 || !isInteractable()) {
        Selectable::onMove(data);
        return;
    }
    const float step = whole_ ? 1.0f : (max_ - min_) * 0.1f;
    // The high end is maxValue, also when the range runs the other way round.
    setValue(value_ + static_cast<float>(towardHigh) * step);
}

void Slider::onPointerDown(PointerEventData& data) {
    // The base class handles the press before the value jumps to the pointer.
    Selectable::onPointerDown(data);
    if (data.button == MouseButton::Left)
        setValueFromScreenPoint(data.position, data.pressEventCamera());
}

void Slider::onInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Slider::onDrag(PointerEventData& data) {
    if (data.button == MouseButton::Left)
        setValueFromScreenPoint(data.position, data.pressEventCamera());
}

}  // namespace engine
