/*
 * Routes left clicks and submits into press(), which fires onClick only while the button is
 * interactable.
 */
#include "engine/ui/Button.h"

#include "engine/input/PointerEventData.h"

namespace engine {

void Button::press() {
    if (isInteractable()) onClick.invoke();
}

void Button::onPointerClick(PointerEventData& data) {
    if (data.button == MouseButton::Left) press();
}

void Button::onSubmit(BaseEventData&) {
    press();
}

}  // namespace engine
