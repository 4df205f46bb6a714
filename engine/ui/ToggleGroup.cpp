/*
 * Keeps the joined toggles in order and enforces the single choice among them. A toggle that comes
 * on calls notifyToggleOn(), which switches the others off through turnOffForGroup() rather than
 * setIsOn(), so allowSwitchOff cannot refuse it. Queries skip references that have become empty.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::prune() {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* toggle = t.get()) out.push_back(toggle);
    return out;
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

bool ToggleGroup::anyTogglesOn() const {
    return firstActiveToggle() != nullptr;
}

Toggle* ToggleGroup::firstActiveToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::registerToggle(Toggle& toggle) {
    prune();
    // A toggle already listed keeps its place, so registering twice does not change the order.
    if (std::ranges::find(toggles_, Ref<Toggle>(&toggle)) == toggles_.end())
        toggles_.emplace_back(toggle);
}

void ToggleGroup::unregisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [&toggle](const Ref<Toggle>& t) { return t.get() == &toggle || !t; });
}

void ToggleGroup::notifyToggleOn(Toggle& toggle, bool sendCallback) {
    // toggles() builds a separate list, so a callback that joins or leaves the group does not
    // disturb this loop.
    for (Toggle* other : toggles()) {
        if (other == &toggle || !other->isOn()) continue;
        other->turnOffForGroup(sendCallback);
    }
}

void ToggleGroup::setAllTogglesOff(bool sendCallback) {
    for (Toggle* t : toggles())
        if (t->isOn()) t->turnOffForGroup(sendCallback);
}

void ToggleGroup::ensureValidState() {
    const std::vector<Toggle*> on = activeToggles();
    if (on.empty()) {
        const std::vector<Toggle*> all = toggles();
        // setIsOn() is used here so that the chosen toggle fires its callback and updates its
        // graphic.
        if (!allowSwitchOff && !all.empty()) all.front()->setIsOn(true);
        return;
    }
    // Starts at 1 to spare the first: with B and D on, B stays and D goes off.
    for (std::size_t i = 1; i < on.size(); ++i) on[i]->turnOffForGroup(true);
}

void ToggleGroup::onStart() {
    ensureValidState();
}

}  // namespace engine
