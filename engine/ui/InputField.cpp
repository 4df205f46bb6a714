/*
 * Keeps a control's text as UTF-8 and sends edits through one private set(), which cuts to the
 * limit, ignores calls that change nothing, refreshes the label and then tells listeners. Focus
 * brackets an edit: activate() snapshots the text, deactivate() reports the final one, and
 * cancel() restores the snapshot first. The event handlers turn selection, clicks, submit and each
 * frame's keys into those calls.
 */
#include "engine/ui/InputField.h"

#include <cstddef>

#include "engine/input/BaseEventData.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

/// The byte length of the first `limit` characters of `text` (all of it when shorter).
std::size_t prefixOfCharacters(const std::string& text, int limit) {
    std::size_t i = 0;
    for (int count = 0; i < text.size(); ++count) {
        // Tested only where a character starts, so the cut never splits one: limit 2 on "aéb" (1 +
        // 2 + 1 bytes) returns 3.
        if (count == limit) return i;
        ++i;
        while (i < text.size() && isContinuation(text[i])) ++i;
    }
    return i;
}

std::size_t characterCount(const std::string& text) {
    std::size_t n = 0;
    for (char c : text)
        if (!isContinuation(c)) ++n;
    return n;
}

}  // namespace

void InputField::set(std::string text, bool notify) {
    if (characterLimit_ > 0) text.resize(prefixOfCharacters(text, characterLimit_));
    // Compared after the cut, so typing into a full field fires nothing.
    if (text == text_) return;
    text_ = std::move(text);
    updateLabel();
    if (notify) onValueChanged.invoke(text_);
}

void InputField::setText(std::string text) {
    set(std::move(text), true);
}

void InputField::setTextWithoutNotify(std::string text) {
    set(std::move(text), false);
}

void InputField::setCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    set(text_, true);
}

void InputField::activate() {
    // A repeated call, such as a click after the selection, must not replace the snapshot cancel()
    // needs.
    if (focused_ || !isInteractable()) return;
    focused_ = true;
    textWhenFocused_ = text_;
    backspaceRepeat_.release();
}

void InputField::cancel() {
    if (!focused_) return;
    set(textWhenFocused_, true);
    // Runs after the restore, so onEndEdit carries the restored text.
    deactivate();
}

void InputField::deactivate() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.invoke(text_);
}

void InputField::appendText(std::string_view typed) {
    if (!focused_ || readOnly) return;
    set(text_ + std::string(typed), true);
}

void InputField::backspace() {
    if (!focused_ || readOnly || text_.empty()) return;
    // Walks back over continuation bytes to the lead byte, so a multi-byte character goes whole.
    std::size_t end = text_.size() - 1;
    while (end > 0 && isContinuation(text_[end])) --end;
    set(text_.substr(0, end), true);
}

void InputField::onSelect(BaseEventData& data) {
    Selectable::onSelect(data);
    activate();
}

void InputField::onDeselect(BaseEventData& data) {
    Selectable::onDeselect(data);
    deactivate();
}

void InputField::onPointerClick(PointerEventData& data) {
    if (data.button == MouseButton::Left) activate();
}

void InputField::onSubmit(BaseEventData&) {
    activate();
}

void InputField::onUpdateSelected(BaseEventData& data) {
    if (!focused_) return;
    std::string typed = Input::inputString();
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed, and
    // non-ASCII text would be erased.
    std::erase_if(typed, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    if (!typed.empty()) appendText(typed);
    if (!Input::getKey(KeyCode::Backspace))
        backspaceRepeat_.release();
    else if (backspaceRepeat_.tick(Input::getKeyDown(KeyCode::Backspace)))
        backspace();
    // Checked last, so text typed in the same frame is part of what onEndEdit reports.
    if (Input::getKeyDown(KeyCode::Return) || Input::getKeyDown(KeyCode::KeypadEnter))
        deactivate();
    else if (Input::getKeyDown(KeyCode::Escape))
        cancel();
    // While typing, the keys belong to the field: no navigation, submit or cancel follows.
    data.use();
}

void InputField::updateLabel() {
    if (Text* label = textComponent.get())
        label->setText(password ? std::string(characterCount(text_), '*') : text_);
    if (Graphic* hint = placeholder.get(); hint != nullptr && hint->enabled() != text_.empty())
        hint->setEnabled(text_.empty());
}

void InputField::onEnabled() {
    Selectable::onEnabled();
    updateLabel();
}

void InputField::onDisabled() {
    Selectable::onDisabled();
    deactivate();
}

}  // namespace engine
