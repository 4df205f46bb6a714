// Drop-downs: a control that picks one of a list of options from a list it opens.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Event.h"
#include "engine/object/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class SceneObject;
class Text;
class Toggle;

/// A drop-down: `options` (texts) and the chosen index `value`, kept within the options (0 when
/// there are none). setValue() fires `onValueChanged` with the new index when it changes; the
/// caption text shows the chosen option.
///
/// The list: a click (the left button or a tap) or a submit on the drop-down opens it (show()),
/// built from `listTemplate` (data: "template"), a rect below the drop-down that is usually
/// inactive and holds, somewhere below it, one item: an object with a Toggle (its `graphic` the
/// mark of the current option) and, below the item, the `itemText` label. show() clones the
/// template beside it as "Dropdown List", on a canvas of its own drawn and hit above everything
/// (sorting order 30000; clipped by no mask outside it), clones the item once per option (the
/// first where the template's item is, each next one an item's height lower, the item's parent
/// growing with them; a parent taller than the items it holds shrinks the list by the
/// difference), writes each option into its label, marks the current one (its toggle on, the
/// others off), and selects the current item. Under the list, "Blocker" covers the root canvas
/// (sorting order 29999) and takes every pointer press that misses the list.
///
/// While it is open:
/// - a click on an item, or Return on the selected item, chooses its option: the value is set
///   (onValueChanged when it changed) and the list closes;
/// - the arrow keys move the selection from item to item (up and down), and the pointer over
///   an item selects it;
/// - Escape (cancel) on an item or on the drop-down, a press outside the list, or hide() closes
///   it without a choice. Closing removes the list and the blocker (deactivated at once,
///   destroyed at the end of the frame) and selects the drop-down again.
/// Disabling the drop-down closes it. Options changed while it is open show at the next show().
///
/// Failure: show() without a template, or with a template that holds no item, logs a warning
/// and opens nothing.
///
/// \code
///   auto& quality = *object->addComponent<engine::Dropdown>();
///   quality.listTemplate = templateRect;     // inactive, with an item holding a Toggle
///   quality.itemText = itemLabel;
///   quality.setOptions({"Low", "Medium", "High"});
///   quality.onValueChanged.addListener([](int i) { applyQuality(i); });
///   quality.setValue(2);                // applyQuality(2); the caption reads "High"
/// \endcode
class Dropdown final : public Selectable,
                       public PointerClickHandler,
                       public SubmitHandler,
                       public CancelHandler {
public:
    /// The sorting order of the open list's canvas; the blocker's is one less.
    static constexpr int kListSortingOrder = 30000;

    Ref<Text> captionText;
    Ref<RectTransform> listTemplate;
    Ref<Text> itemText;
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

    /// Opens the list (see the class documentation); nothing when it is open already or the
    /// drop-down is not interactable.
    void show();
    /// Closes the list without a choice.
    void hide();
    [[nodiscard]] bool isExpanded() const noexcept { return static_cast<bool>(list_); }
    /// The open list's items, in option order (empty when closed).
    [[nodiscard]] std::vector<Toggle*> items() const;

    void onPointerClick(PointerEventData& data) override;
    void onSubmit(BaseEventData& data) override;
    void onCancel(BaseEventData& data) override;

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    [[nodiscard]] int clampValue(int value) const noexcept;
    void choose(int index);
    /// Makes the blocker under `canvas`, the root canvas.
    void makeBlocker(SceneObject& canvas);

    std::vector<std::string> options_;
    int value_ = 0;
    Ref<SceneObject> list_;
    Ref<SceneObject> blocker_;
    std::vector<Ref<Toggle>> items_;
};

}  // namespace engine
