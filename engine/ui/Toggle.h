// Toggles: a control that is on or off.
#pragma once

#include "engine/assets/Event.h"
#include "engine/object/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

/// A toggle. setIsOn() from code, and press() (a click), fire `onValueChanged` with the new
/// state when it changes; setIsOnWithoutNotify() changes it silently. `graphic` (a check mark)
/// is enabled exactly while the toggle is on. Toggle groups do not exist yet.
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
    /// A click: flips the state when interactable.
    void press();

    /// A left click or a tap, and a submit while selected, press().
    void onPointerClick(PointerEventData& data) override;
    void onSubmit(BaseEventData& data) override;

protected:
    void onEnabled() override;

private:
    void showState();
    bool isOn_ = true;
};

}  // namespace engine
