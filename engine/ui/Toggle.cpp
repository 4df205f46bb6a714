#include "engine/ui/Toggle.h"

#include "engine/input/PointerEventData.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    if (isOn_ == on) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showState();
}

void Toggle::press() {
    if (isInteractable()) setIsOn(!isOn_);
}

void Toggle::onPointerClick(PointerEventData& data) {
    if (data.button == MouseButton::Left) press();
}

void Toggle::onSubmit(BaseEventData&) {
    press();
}

void Toggle::showState() {
    if (Graphic* g = graphic.get(); g != nullptr && g->enabled() != isOn_) g->setEnabled(isOn_);
}

void Toggle::onEnabled() {
    Selectable::onEnabled();
    showState();
}

}  // namespace engine
