// Drop-downs: a control that picks one of a list of options.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Event.h"
#include "engine/object/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

/// A drop-down: `options` (texts) and the chosen index `value`, kept within the options (0 when
/// there are none). setValue() from code fires `onValueChanged` with the new index when it
/// changes; the caption text shows the chosen option. The pop-up list that a click opens is not
/// built yet: the input system and code choose through setValue().
///
/// \code
///   auto& quality = object->addComponent<engine::Dropdown>();
///   quality.setOptions({"Low", "Medium", "High"});
///   quality.onValueChanged.addListener([](int i) { applyQuality(i); });
///   quality.setValue(2);                // applyQuality(2); the caption reads "High"
/// \endcode
class Dropdown final : public Selectable {
public:
    Ref<Text> captionText;
    Event<int> onValueChanged;

    [[nodiscard]] const std::vector<std::string>& options() const noexcept { return options_; }
    /// Replaces the options; the value is clamped to them without notifying.
    void setOptions(std::vector<std::string> options);
    void addOptions(const std::vector<std::string>& options);
    void clearOptions();

    [[nodiscard]] int value() const noexcept { return value_; }
    void setValue(int value);
    void setValueWithoutNotify(int value);
    /// Shows the chosen option in the caption.
    void refreshShownValue();

protected:
    void onEnabled() override;

private:
    [[nodiscard]] int clampValue(int value) const noexcept;
    std::vector<std::string> options_;
    int value_ = 0;
};

}  // namespace engine
