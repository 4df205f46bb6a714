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
/// press() is what a pointer click or a submit does: it invokes onClick when the button is
/// interactable (Selectable) and does nothing otherwise. The input system calls it.
///
/// \code
///   auto& play = playObject->addComponent<engine::Button>();
///   play.onClick.addListener([] { startGame(); });
///   play.press();                       // startGame()
/// \endcode
class Button final : public Selectable {
public:
    Event<> onClick;

    void press();
};

}  // namespace engine
