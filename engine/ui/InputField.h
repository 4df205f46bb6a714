// Input fields: a control that holds a text the user types.
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/Event.h"
#include "engine/object/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;

/// A text input. `text` is shown in `textComponent` (as asterisks with `password` on); while the
/// text is empty the `placeholder` graphic is enabled, otherwise disabled.
///
/// - setText() from code fires `onValueChanged` with the new text when it changes;
///   setTextWithoutNotify() does not. A `characterLimit` above 0 cuts longer texts (counted in
///   characters, not bytes).
/// - Typing: activate() focuses the field (when interactable); appendText() and backspace()
///   edit it while focused, firing onValueChanged; deactivate() ends the edit and fires
///   `onEndEdit` with the text. The input system calls these; `readOnly` refuses edits.
///
/// \code
///   auto& email = object->addComponent<engine::InputField>();
///   email.textComponent = label;
///   email.onEndEdit.addListener([](const std::string& t) { check(t); });
///   email.activate();
///   email.appendText("me@example.com");
///   email.deactivate();                 // check("me@example.com")
/// \endcode
class InputField final : public Selectable {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;
    bool readOnly = false;
    bool password = false;

    [[nodiscard]] const std::string& text() const noexcept { return text_; }
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);
    [[nodiscard]] int characterLimit() const noexcept { return characterLimit_; }
    /// 0: no limit. Applies to the current text at once.
    void setCharacterLimit(int limit);

    [[nodiscard]] bool isFocused() const noexcept { return focused_; }
    void activate();
    void deactivate();
    /// Appends `typed` (UTF-8) at the end, up to the character limit.
    void appendText(std::string_view typed);
    /// Removes the last character.
    void backspace();

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    void set(std::string text, bool notify);
    void updateLabel();

    std::string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
};

}  // namespace engine
