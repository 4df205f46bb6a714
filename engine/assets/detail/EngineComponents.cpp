// The engine's own component types, registered here so that the registry always has them: a
// registration in a type's own file would be dropped by the linker when a program never names
// the type in code.
#include "engine/assets/ComponentRegistration.h"
#include "engine/media/animation/Animator.h"
#include "engine/media/audio/AudioSource.h"
#include "engine/media/particles/ParticleSystem.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// Ties the engine's component types to the names under which their settings and operations are
// reached as data. Each block fills in one type's description through `type`: plain members by
// pointer, values behind accessors or inside nested modules by a getter and a setter. The
// FieldValue specialisations between the blocks give two particle value types their JSON form, and
// stand ahead of the ParticleSystem block because a specialisation has to be declared before its
// first use. The link functions at the end hold no data; being called is what keeps the
// registrations in the program.
ENGINE_COMPONENT(Light) {
    // Light is reached through its accessors, so a value set by name goes through the same setter
    // as one set from code. The quoted names are independent of the C++ names: renaming a method
    // leaves data readable, changing a string does not.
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

ENGINE_COMPONENT(AudioSource) {
    // Operations are kept in a list apart from the fields, so "Play" and "Stop" are things to
    // invoke by name and add no value to the component's data.
    type.field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .operation("Play", &AudioSource::play)
        .operation("Stop", &AudioSource::stop);
}

ENGINE_COMPONENT(Animator) {
    type.field("speed", &Animator::speed)
        .field("cullingMode", &Animator::cullingMode)
        .field("updateMode", &Animator::updateMode);
}

ENGINE_COMPONENT(ParticleSystem) {
    type.field("randomSeed", &ParticleSystem::randomSeed)
        .field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed);
}

// The renderers: the base's fields (UiComponents.cpp) and their own.
ENGINE_COMPONENT(MeshRenderer) {
    // Needs no fields of its own, but still needs a block to be a known type. The base is recorded
    // by type and looked up later by the registry, so Renderer may be registered in another file.
    type.base<Renderer>();
}

ENGINE_COMPONENT(SkinnedMeshRenderer) {
    type.base<Renderer>()
        .field("rootBone", &SkinnedMeshRenderer::rootBone)
        .field("bones", &SkinnedMeshRenderer::bones)
        .field("quality", &SkinnedMeshRenderer::quality)
        .field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen)
        .field("skinnedMotionVectors", &SkinnedMeshRenderer::skinnedMotionVectors);
}

ENGINE_COMPONENT(ParticleRenderer) {
    type.base<Renderer>()
        .field("renderMode", &ParticleRenderer::renderMode)
        .field("minParticleSize", &ParticleRenderer::minParticleSize)
        .field("maxParticleSize", &ParticleRenderer::maxParticleSize);
}

ENGINE_COMPONENT(SpriteRenderer) {
    type.base<Renderer>()
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
}

namespace detail {
void linkUiComponents();
void linkInputComponents();

// Called by the registry on first use; its only task is to keep this file (and the UI's
// registrations) linked.
void linkEngineComponents() {
    // The call is a reference the linker must satisfy, which pulls in the object file defining the
    // function together with the static registrations there.
    linkUiComponents();
    linkInputComponents();
}
}  // namespace detail

}  // namespace engine
