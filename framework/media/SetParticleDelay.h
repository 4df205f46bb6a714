// SetParticleDelay: shows its object only some time after it is enabled, and hides it again
// later.
#pragma once

#include "engine/object/Behaviour.h"

namespace lframe {

/// Each time the component is enabled (its object activated), the object is hidden for `Delay`
/// seconds of scaled game time, then shown until `DisableDelay` seconds after the enable, then
/// hidden. With Delay 0 nothing is hidden at first; with DisableDelay not above Delay it is never
/// hidden again. The calls run on the engine's delayed calls (they go on while the object is
/// inactive, and end with the component).
///
/// \code
///   auto& late = *trail->addComponent<lframe::SetParticleDelay>();
///   late.Delay = 0.5f;          // appears half a second after each activation
///   late.DisableDelay = 2.0f;   // and goes at two seconds
/// \endcode
class SetParticleDelay : public engine::Behaviour {
public:
    float Delay = 0.0f;
    /// Seconds from the enable, like Delay.
    float DisableDelay = 0.0f;

    /// Activates the object.
    void Show();
    /// The delayed show.
    void DelayFunc();
    /// The delayed hide.
    void DelayDisable();

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    // The delayed show has happened: the enable it causes starts nothing.
    bool isActive = false;
};

}  // namespace lframe
