#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/Text.h"

namespace engine {

int Dropdown::clampValue(int value) const noexcept {
    if (options_.empty()) return 0;
    return std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::setOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    value_ = clampValue(value_);
    refreshShownValue();
}

void Dropdown::addOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    refreshShownValue();
}

void Dropdown::clearOptions() {
    options_.clear();
    value_ = 0;
    refreshShownValue();
}

void Dropdown::setValue(int value) {
    value = clampValue(value);
    if (value == value_) return;
    value_ = value;
    refreshShownValue();
    onValueChanged.invoke(value_);
}

void Dropdown::setValueWithoutNotify(int value) {
    value_ = clampValue(value);
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    Text* caption = captionText.get();
    if (caption == nullptr) return;
    caption->setText(options_.empty() ? std::string() : options_[static_cast<std::size_t>(value_)]);
}

void Dropdown::onEnabled() {
    Selectable::onEnabled();
    refreshShownValue();
}

}  // namespace engine
