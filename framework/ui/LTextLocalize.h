// LTextLocalize: a text label's key, resolved as a word template and shown in the label.
#pragma once

#include <string>

#include "engine/object/Behaviour.h"

namespace lframe {

/// Shows `key` resolved by LWordParse::Parse in the text label of its object: before the first
/// frame, and at once whenever the key is set. A key without a template is shown as it is,
/// with "#r" as a line break; an empty key changes nothing, nor does an object without a label.
///
/// \code
///   auto& title = *label->addComponent<lframe::LTextLocalize>();
///   title.SetKey("#{12*Anna}");   // the label shows word 12 with "Anna" in place of {0}
/// \endcode
class LTextLocalize : public engine::Behaviour {
public:
    [[nodiscard]] const std::string& key() const noexcept { return _key; }
    void SetKey(std::string value);
    /// Writes the resolved key into the label.
    void OnLocalize();

    std::string _key;

protected:
    void onStart() override;
};

}  // namespace lframe
