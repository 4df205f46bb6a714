// Buttons: a control that reports clicks.
#pragma once

#include "engine/assets/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A button. `onClick` holds its listeners in two tiers (Event.h): calls stored with the
/// button in a template or scene (bound to component operations by name, copied when the button
/// is cloned) run first, then the listeners code added at run time; removeAllListeners() drops
/// only the latter.
///
/// press() is what a click of the left button (or a tap) and a submit while selected do: it
/// invokes onClick when the button is interactable (Selectable) and does nothing otherwise.
///
/// \code
///   auto& play = *playObject->addComponent<engine::Button>();
///   play.onClick.addListener([] { startGame(); });
///   play.press();                       // startGame()
/// \endcode
class Button final : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    /// Invoked by press(): the stored calls first, then the run-time listeners.
    Event<> onClick;

    /// Invokes onClick when the button is interactable; does nothing otherwise.
    void press();

    void onPointerClick(PointerEventData& data) override;
    void onSubmit(BaseEventData& data) override;
};

}  // namespace engine
