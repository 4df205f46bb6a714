/*
 * Turns track presses, handle drags, arrow keys and calls from code into one number in 0..1, shown
 * by writing the handle rect's anchors. Pointer input is first converted to a rect's local space,
 * in stepToward() for a press or dragTo() for a drag, and then goes through setValue() like the
 * rest. set() is the one place that changes the value, so clamping, snapping, redrawing and
 * notification stay together. A held press and a drag are kept as separate states, and beginning a
 * drag ends the hold.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/input/AxisEventData.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/detail/SlideKeys.h"

namespace engine {

void Scrollbar::set(float value, bool notify) {
    // NaN is replaced first because std::clamp would let it through, and a NaN never equals
    // value_, so the check below could not stop it.
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    // With 5 steps the positions are 0, 0.25, 0.5, 0.75 and 1: 0.6 × 4 = 2.4 rounds to 2, which
    // gives 0.5. The test for more than one step also keeps the divisor above zero.
    if (steps_ > 1)
        value = std::round(value * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    if (value == value_) return;
    value_ = value;
    updateVisuals();
    // Comes last, so that a listener reading value() or setting it again finds the bar already
    // updated.
    if (notify) onValueChanged.invoke(value_);
}

void Scrollbar::setValue(float value) {
    set(value, true);
}

void Scrollbar::setValueWithoutNotify(float value) {
    set(value, false);
}

void Scrollbar::setSize(float size) {
    size_ = std::isnan(size) ? 0.0f : std::clamp(size, 0.0f, 1.0f);
    updateVisuals();
}

void Scrollbar::setNumberOfSteps(int steps) {
    steps_ = std::clamp(steps, 0, 11);
    set(value_, true);
}

void Scrollbar::setDirection(SlideDirection direction) {
    direction_ = direction;
    updateVisuals();
}

void Scrollbar::updateVisuals() {
    RectTransform* handle = handleRect.get();
    if (handle == nullptr) return;
    const int axis = axisOf(direction_);
    // Value 0.25 with size 0.2 gives low = 0.2, so the handle spans 0.2..0.4; reversed, low = 1 −
    // 0.2 − 0.2 = 0.6 and it spans 0.6..0.8.
    float low = value_ * (1.0f - size_);
    if (isReversed(direction_)) low = 1.0f - size_ - low;
    glm::vec2 min = handle->anchorMin();
    glm::vec2 max = handle->anchorMax();
    min[axis] = low;
    max[axis] = low + size_;
    if (handle->anchorMin() != min) handle->setAnchorMin(min);
    if (handle->anchorMax() != max) handle->setAnchorMax(max);
}

void Scrollbar::onEnabled() {
    Selectable::onEnabled();
    updateVisuals();
}

bool Scrollbar::stepToward(glm::vec2 screenPoint, const Camera* camera) {
    RectTransform* handle = handleRect.get();
    if (handle == nullptr || handle->parentRect() == nullptr) return false;
    if (RectTransformUtility::rectangleContainsScreenPoint(*handle, screenPoint, camera))
        return false;
    glm::vec2 local;
    if (!RectTransformUtility::screenPointToLocalPointInRectangle(*handle, screenPoint, camera,
                                                                  local))
        return false;
    const int axis = axisOf(direction_);
    // Beside the handle toward the low end of the track, or the high end.
    float change = local[axis] < handle->rect().center()[axis] ? -size_ : size_;
    if (isReversed(direction_)) change = -change;
    const float before = value_;
    setValue(value_ + change);
    // False once the value cannot move, as at the end of the track, which tells onUpdate() to stop
    // repeating.
    return value_ != before;
}

void Scrollbar::dragTo(glm::vec2 screenPoint, const Camera* camera) {
    RectTransform* handle = handleRect.get();
    RectTransform* track = handle != nullptr ? handle->parentRect() : nullptr;
    if (track == nullptr) return;
    glm::vec2 local;
    if (!RectTransformUtility::screenPointToLocalPointInRectangle(*track, screenPoint, camera,
                                                                  local))
        return;
    const int axis = axisOf(direction_);
    const Rect r = track->rect();
    // The room the handle's anchored part moves in; a handle filling the track cannot move.
    const float room = r.size()[axis] * (1.0f - size_);
    if (room <= 0.0f) return;
    const float handleCentre = local[axis] - grabOffset_[axis];
    // Inverts updateVisuals(): on a track 200 long from −100 with size 0.2, room is 160; a handle
    // centre at 0 gives low = 0 − 20 + 100 = 80 and a value of 0.5.
    const float low = handleCentre - r.size()[axis] * size_ * 0.5f - r.min()[axis];
    float value = low / room;
    if (isReversed(direction_)) value = 1.0f - value;
    setValue(value);
}

float Scrollbar::keyStep() const noexcept {
    return steps_ > 1 ? 1.0f / static_cast<float>(steps_ - 1) : 0.1f;
}

Selectable* Scrollbar::findSelectableOnLeft() const {
    return alongAutomatically(0) ? nullptr : Selectable::findSelectableOnLeft();
}

Selectable* Scrollbar::findSelectableOnRight() const {
    return alongAutomatically(0) ? nullptr : Selectable::findSelectableOnRight();
}

Selectable* Scrollbar::findSelectableOnUp() const {
    return alongAutomatically(1) ? nullptr : Selectable::findSelectableOnUp();
}

Selectable* Scrollbar::findSelectableOnDown() const {
    return alongAutomatically(1) ? nullptr : Selectable::findSelectableOnDown();
}

bool Scrollbar::alongAutomatically(int axis) const noexcept {
    return navigation().mode == NavigationMode::Automatic && axisOf(direction_) == axis;
}

void Scrollbar::onMove(AxisEventData& data) {
    const int towardHigh = detail::slideStep(data.moveDir, direction_, *this);
    if (towardHigh == 0 || !isInteractable()) {
        Selectable::onMove(data);
        return;
    }
    setValue(value_ + static_cast<float>(towardHigh) * keyStep());
}

void Scrollbar::onPointerDown(PointerEventData& data) {
    Selectable::onPointerDown(data);
    if (data.button != MouseButton::Left || !isInteractable()) return;
    trackHeld_ = false;
    trackRepeat_.release();
    // The first step is taken at the press itself; the hold is set up only if it moved the value,
    // so a press on the handle starts none.
    if (!stepToward(data.position, data.pressEventCamera())) return;
    trackHeld_ = true;
    trackPoint_ = data.position;
    trackCamera_ = data.pressEventCamera();
    trackRepeat_.tick(true);
}

void Scrollbar::onPointerUp(PointerEventData& data) {
    Selectable::onPointerUp(data);
    if (data.button != MouseButton::Left) return;
    trackHeld_ = false;
    trackRepeat_.release();
}

void Scrollbar::onInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Scrollbar::onBeginDrag(PointerEventData& data) {
    if (data.button != MouseButton::Left || !isInteractable()) return;
    // Ends the hold so that its repeats do not move the value against the drag.
    trackHeld_ = false;
    trackRepeat_.release();
    dragging_ = true;
    grabOffset_ = glm::vec2(0.0f);
    RectTransform* handle = handleRect.get();
    if (handle == nullptr) return;
    // Where the press grabbed the handle, relative to its centre (in the track's units: the
    // handle is not scaled within it).
    const Camera* camera = data.pressEventCamera();
    glm::vec2 local;
    // Measured at the press position, since the pointer may have moved by now. A grab 8 units
    // right of the centre gives 8, which dragTo() subtracts, so the handle does not jump.
    if (RectTransformUtility::rectangleContainsScreenPoint(*handle, data.pressPosition, camera) &&
        RectTransformUtility::screenPointToLocalPointInRectangle(*handle, data.pressPosition,
                                                                 camera, local))
        grabOffset_ = local - handle->rect().center();
}

void Scrollbar::onDrag(PointerEventData& data) {
    if (!dragging_ || data.button != MouseButton::Left || !isInteractable()) return;
    dragTo(data.position, data.pressEventCamera());
}

void Scrollbar::onEndDrag(PointerEventData& data) {
    if (data.button == MouseButton::Left) dragging_ = false;
}

void Scrollbar::onUpdate() {
    Selectable::onUpdate();
    if (!trackHeld_) return;
    if (!isInteractable()) {
        trackHeld_ = false;
        trackRepeat_.release();
        return;
    }
    // Aims at the point of the press, not at where the pointer is now.
    if (trackRepeat_.tick(false) && !stepToward(trackPoint_, trackCamera_.get())) {
        trackHeld_ = false;
        trackRepeat_.release();
    }
}

void Scrollbar::onDisabled() {
    Selectable::onDisabled();
    trackHeld_ = false;
    trackRepeat_.release();
    dragging_ = false;
}

}  // namespace engine
