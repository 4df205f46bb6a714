// The engine's own component types, registered here so that the registry always has them: a
// registration in a type's own file would be dropped by the linker when a program never names
// the type in code.
#include "engine/assets/ComponentRegistration.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace engine {

ENGINE_COMPONENT(Light) {
    type.property("type", &Light::type, &Light::setType)
        .property("bakeMode", &Light::bakeMode, &Light::setBakeMode)
        .property("color", &Light::color, &Light::setColor)
        .property("intensity", &Light::intensity, &Light::setIntensity);
}

ENGINE_COMPONENT(VideoPlayer) {
    type.field("url", &VideoPlayer::url)
        .field("isLooping", &VideoPlayer::isLooping)
        .field("playOnAwake", &VideoPlayer::playOnAwake)
        .field("playbackSpeed", &VideoPlayer::playbackSpeed)
        .field("renderMode", &VideoPlayer::renderMode)
        .field("targetCamera", &VideoPlayer::targetCamera)
        .field("targetCameraAlpha", &VideoPlayer::targetCameraAlpha);
}

namespace detail {
void linkUiComponents();
void linkInputComponents();

// Called by the registry on first use; its only task is to keep this file (and the UI's
// registrations) linked.
void linkEngineComponents() {
    linkUiComponents();
    linkInputComponents();
}
}  // namespace detail

}  // namespace engine
