// MeshParticle: particle effects bound to named bones of a model, switched on and off together.
#pragma once

#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "media/MeshEffectInfo.h"

namespace lframe {

/// Holds effects (scene objects with particle systems) each meant for one bone of a model. They
/// wait under this object until SetTarget moves each under its bone of the target model,
/// keeping its local placement, so it keeps its offset from the bone. Effects whose bone the
/// target lacks stay where they are; destroyed effect objects are skipped.
///
/// In the authoring environment only, an mTarget set in data is applied before the first frame
/// (SetTarget, then Play), to preview the effects on the model.
///
/// \code
///   auto& fx = *holder->addComponent<lframe::MeshParticle>();
///   fx.AddParticle("Hips/Spine/Hand_R", sparks);
///   fx.SetTarget(hero);      // sparks now follow the right hand
///   fx.Stop();
/// \endcode
class MeshParticle : public engine::Behaviour {
public:
    std::vector<MeshEffectInfo> mEffects;
    /// The target model (its transform is what bones are looked up under).
    engine::Ref<engine::SceneObject> mTarget;

    /// Destroys every effect object at once (not at the end of the frame) and empties the list.
    void Init();
    /// Records the effect and puts it under this object, keeping its local placement.
    void AddParticle(const std::string& boneName, const engine::Ref<engine::SceneObject>& particle);
    /// Stores the target and moves each effect under its bone there.
    void SetTarget(const engine::Ref<engine::SceneObject>& target);
    /// Activates every effect object that still exists.
    void Play();
    /// Deactivates every effect object that still exists.
    void Stop();

protected:
    void onStart() override;

private:
    void SetEffectsActive(bool active);
};

}  // namespace lframe
