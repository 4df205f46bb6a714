/*
 * Pairs bone names with effect objects and moves, toggles or destroys those objects through one
 * list. AddParticle parks an effect under this object, SetTarget hangs it on a model's bone, and
 * Play and Stop work wherever it hangs. The list holds references, so an effect destroyed
 * elsewhere leaves an entry that is passed over.
 */
#include "media/MeshParticle.h"

#include "engine/assets/ComponentRegistration.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Application.h"

namespace lframe {

ENGINE_COMPONENT(MeshParticle) {
    type.field("mEffects", &MeshParticle::mEffects).field("mTarget", &MeshParticle::mTarget);
}

void MeshParticle::Init() {
    for (const MeshEffectInfo& effect : mEffects)
        if (engine::SceneObject* particle = effect.Particle.get())
            engine::destroyImmediate(*particle);
    mEffects.clear();
}

void MeshParticle::AddParticle(const std::string& boneName,
                               const engine::Ref<engine::SceneObject>& particle) {
    // Names are not checked for duplicates, so one bone can carry several effects.
    mEffects.push_back({boneName, particle});
    if (engine::SceneObject* p = particle.get()) p->transform().setParent(&transform(), false);
}

void MeshParticle::SetTarget(const engine::Ref<engine::SceneObject>& target) {
    mTarget = target;
    engine::SceneObject* model = target.get();
    if (model == nullptr) return;
    // Bones are looked up anew on each call, so after a change of model an effect without a match
    // stays on the previous model's bone.
    for (const MeshEffectInfo& effect : mEffects) {
        engine::SceneObject* particle = effect.Particle.get();
        if (particle == nullptr) continue;
        if (engine::Transform* bone = model->transform().find(effect.BoneName))
            particle->transform().setParent(bone, false);
    }
}

void MeshParticle::Play() {
    SetEffectsActive(true);
}

void MeshParticle::Stop() {
    SetEffectsActive(false);
}

void MeshParticle::SetEffectsActive(bool active) {
    for (const MeshEffectInfo& effect : mEffects)
        if (engine::SceneObject* particle = effect.Particle.get()) particle->setActive(active);
}

void MeshParticle::onStart() {
    if (!engine::Application::isAuthoring() || !mTarget) return;
    SetTarget(mTarget);
    Play();
}

}  // namespace lframe
