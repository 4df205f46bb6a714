// Input fields: a control that holds a text the user types.
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/Event.h"
#include "engine/input/HoldRepeat.h"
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
///   `onEndEdit` with the text; cancel() puts back the text it had when focused, then ends the
///   edit. `readOnly` refuses edits.
/// - The event system: selecting the field (a press on it, or code) or a click focuses it, and
///   so does a submit while it is selected and not focused; while focused and selected, each
///   frame's typed text (Input::inputString(), control characters left out) is appended,
///   Backspace removes a character (held, it repeats at the input module's pace: after
///   PointerInputModule::repeatDelay, then inputActionsPerSecond times a second; HoldRepeat),
///   Return or KeypadEnter ends the edit and Escape cancels it, and those keys move nothing else
///   (no submit, cancel or move that frame). Deselecting ends the edit.
///
/// \code
///   auto& email = *object->addComponent<engine::InputField>();
///   email.textComponent = label;
///   email.onEndEdit.addListener([](const std::string& t) { check(t); });
///   email.activate();
///   email.appendText("me@example.com");
///   email.deactivate();                 // check("me@example.com")
/// \endcode
class InputField final : public Selectable,
                         public PointerClickHandler,
                         public UpdateSelectedHandler,
                         public SubmitHandler {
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
    /// Restores the text of when the field was focused and ends the edit.
    void cancel();
    /// Appends `typed` (UTF-8) at the end, up to the character limit.
    void appendText(std::string_view typed);
    /// Removes the last character.
    void backspace();

    /// Interactable: a press focuses a field whatever its navigation mode.
    [[nodiscard]] bool canBeSelected() const override { return isInteractable(); }
    void onSelect(BaseEventData& data) override;
    void onDeselect(BaseEventData& data) override;
    void onPointerClick(PointerEventData& data) override;
    void onUpdateSelected(BaseEventData& data) override;
    void onSubmit(BaseEventData& data) override;

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    void set(std::string text, bool notify);
    void updateLabel();

    std::string text_;
    std::string textWhenFocused_;
    int characterLimit_ = 0;
    bool focused_ = false;
    HoldRepeat backspaceRepeat_;
};

}  // namespace engine
