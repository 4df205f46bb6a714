#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Scrollbar::set(float value, bool notify) {
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (steps_ > 1)
        value = std::round(value * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    if (value == value_) return;
    value_ = value;
    updateVisuals();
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
    updateVisuals();
}

}  // namespace engine
