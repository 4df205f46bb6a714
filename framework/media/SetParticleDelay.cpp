/*
 * Delays an object's appearance by deactivating it as it is enabled and scheduling the calls that
 * show and later hide it. The isActive flag tells the enable caused by DelayFunc from an outside
 * one, which starts a new cycle.
 */
#include "media/SetParticleDelay.h"

#include "core/FrameAction.h"
#include "core/LFrameExtension_Invoke.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/object/SceneObject.h"

namespace lframe {

ENGINE_COMPONENT(SetParticleDelay) {
    type.field("Delay", &SetParticleDelay::Delay)
        .field("DisableDelay", &SetParticleDelay::DisableDelay);
}

void SetParticleDelay::Show() {
    sceneObject().setActive(true);
}

void SetParticleDelay::DelayFunc() {
    // Set before the activation, so the onEnabled it causes returns at once instead of hiding the
    // object again.
    isActive = true;
    sceneObject().setActive(true);
}

void SetParticleDelay::DelayDisable() {
    isActive = false;
    sceneObject().setActive(false);
}

void SetParticleDelay::onEnabled() {
    if (isActive) return;
    const engine::Ref<engine::Behaviour> self(this);
    // Both delays count from this enable: 0.5 and 2.0 leave the object visible for 1.5 seconds.
    if (DisableDelay - Delay > 0.0f)
        LFrameExtension::InvokeEx(self, FrameAction<>::Bind(this, &SetParticleDelay::DelayDisable),
                                  DisableDelay);
    if (Delay > 0.0f) {
        LFrameExtension::InvokeEx(self, FrameAction<>::Bind(this, &SetParticleDelay::DelayFunc),
                                  Delay);
        sceneObject().setActive(false);
    }
}

void SetParticleDelay::onDisabled() {
    isActive = false;
}

}  // namespace lframe
