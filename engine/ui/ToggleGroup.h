// Toggle groups: of the toggles in a group, at most one is on.
#pragma once

#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace engine {

class Toggle;

/// The toggles whose `group` is this one (and that are enabled on active objects, as is the
/// group) act as one choice: turning one on turns the others off, each of them reporting its
/// change (onValueChanged). With `allowSwitchOff` false (the default) one toggle stays on: a
/// click on the one that is on leaves it on, and setIsOn(false) on it is refused. With it on,
/// that click turns it off and the group has none on.
///
/// When the group starts, and whenever ensureValidState() is called, the group is put right:
/// more than one on leaves the first of them on (in the order the toggles joined); none on,
/// without allowSwitchOff, turns the first toggle on.
///
/// \code
///   auto& group = *tabs->addComponent<engine::ToggleGroup>();
///   for (engine::Toggle* tab : tabToggles) tab->setGroup(&group);
///   engine::Toggle* shown = group.firstActiveToggle();
/// \endcode
class ToggleGroup final : public Behaviour {
public:
    bool allowSwitchOff = false;

    /// Whether any toggle of the group is on.
    [[nodiscard]] bool anyTogglesOn() const;
    /// The toggles of the group that are on, in the order they joined.
    [[nodiscard]] std::vector<Toggle*> activeToggles() const;
    [[nodiscard]] Toggle* firstActiveToggle() const;
    /// The toggles that belong to the group now, in the order they joined.
    [[nodiscard]] std::vector<Toggle*> toggles() const;
    /// Turns every toggle of the group off (allowed whatever allowSwitchOff says).
    void setAllTogglesOff(bool sendCallback = true);
    void ensureValidState();

    /// For Toggle: `toggle` came on; the others go off.
    void notifyToggleOn(Toggle& toggle, bool sendCallback = true);
    void registerToggle(Toggle& toggle);
    void unregisterToggle(Toggle& toggle);

protected:
    void onStart() override;

private:
    void prune();
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
