/*
 * Holds an on/off state that changes along one path: clicks and submits go through press() to
 * setIsOn(), which shares set() with the silent setter. set() checks the group's rule, stores the
 * state, updates the graphic, has the group turn the others off, and then fires the callback. The
 * group answers through turnOffForGroup(), which skips that rule and does not call back into the
 * group.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/input/PointerEventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ToggleGroup* Toggle::activeGroup() const {
    ToggleGroup* g = group_.get();
    return g != nullptr && g->isActiveAndEnabled() && isActiveAndEnabled() ? g : nullptr;
}

void Toggle::set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = activeGroup();
    if (g != nullptr && !on && !g->allowSwitchOff) {
        // The group keeps one toggle on: this one may go off only if another is on.
        const std::vector<Toggle*> lit = g->activeToggles();
        if (std::ranges::none_of(lit, [this](const Toggle* t) { return t != this; })) return;
    }
    // The state is stored before the group is told, and the others report first: with A on,
    // turning B on gives A's false, then B's true.
    isOn_ = on;
    showState();
    if (g != nullptr && on) g->notifyToggleOn(*this, notify);
    if (notify) onValueChanged.invoke(isOn_);
}

void Toggle::setIsOn(bool on) {
    set(on, true);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    set(on, false);
}

void Toggle::turnOffForGroup(bool sendCallback) {
    if (!isOn_) return;
    isOn_ = false;
    showState();
    if (sendCallback) onValueChanged.invoke(false);
}

void Toggle::setGroup(Ref<ToggleGroup> group) {
    if (group_.get() == group.get()) return;
    // Leaving has to come before group_ is replaced. A disabled toggle only swaps the reference;
    // onEnabled() registers it later.
    if (ToggleGroup* old = group_.get(); old != nullptr && isActiveAndEnabled())
        old->unregisterToggle(*this);
    group_ = std::move(group);
    ToggleGroup* g = group_.get();
    if (g == nullptr || !isActiveAndEnabled()) return;
    g->registerToggle(*this);
    if (isOn_ && g->isActiveAndEnabled()) g->notifyToggleOn(*this);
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
    if (ToggleGroup* g = group_.get()) {
        g->registerToggle(*this);
        if (isOn_ && g->isActiveAndEnabled()) g->notifyToggleOn(*this);
    }
    showState();
}

void Toggle::onDisabled() {
    Selectable::onDisabled();
    // isOn_ is kept, so a toggle that was on claims the group again when it is re-enabled.
    if (ToggleGroup* g = group_.get()) g->unregisterToggle(*this);
}

}  // namespace engine
