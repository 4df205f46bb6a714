// Toggles: a control that is on or off.
#pragma once

#include "engine/assets/Event.h"
#include "engine/object/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

/// A toggle. setIsOn() from code, and press() (a click), fire `onValueChanged` with the new
/// state when it changes; setIsOnWithoutNotify() changes it silently. `graphic` (a check mark)
/// is enabled exactly while the toggle is on.
///
/// In a group (setGroup(), ToggleGroup.h), while both are enabled on active objects: turning
/// this toggle on turns the group's other toggles off (with their callbacks, unless this change
/// is silent), and turning it off is refused when it is the group's only one on and the group
/// does not allowSwitchOff (a click on it then changes nothing).
///
/// \code
///   auto& music = *musicObject->addComponent<engine::Toggle>();
///   music.onValueChanged.addListener([](bool on) { setMusic(on); });
///   music.setIsOn(false);               // setMusic(false)
/// \endcode
class Toggle final : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    [[nodiscard]] bool isOn() const noexcept { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    [[nodiscard]] const Ref<ToggleGroup>& group() const noexcept { return group_; }
    /// Leaves the old group and joins `group` (nullptr: none); a toggle that is on turns the
    /// new group's others off.
    void setGroup(Ref<ToggleGroup> group);
    /// For ToggleGroup: off without asking the group.
    void turnOffForGroup(bool sendCallback);
    /// A click: flips the state when interactable.
    void press();

    /// A left click or a tap, and a submit while selected, press().
    void onPointerClick(PointerEventData& data) override;
    void onSubmit(BaseEventData& data) override;

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    void set(bool on, bool notify);
    void showState();
    /// The group, when it and this toggle take part now.
    [[nodiscard]] ToggleGroup* activeGroup() const;
    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
