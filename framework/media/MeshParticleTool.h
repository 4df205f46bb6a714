// MeshParticleTool: an authoring tool that builds a MeshParticle from a particle hierarchy laid
// out like a model's skeleton, and copies a model with the renderer settings of a reference.
#pragma once

#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"

namespace engine {
class Component;
}

namespace lframe {

/// TestSameName runs the tool:
/// 1. every object of ParticleObject's hierarchy (inactive ones included, in hierarchy order)
///    that has a particle system and whose parent is a bare bone node (no component but its
///    transform) is cloned into ParticleBone's MeshParticle under the parent's name
///    (ParticleBone, "<ParticleObject>_Bone", is made when absent; its MeshParticle is emptied
///    first); the bone names, each once, go to Arr and the log, then "TestSameName  Done";
/// 2. FBXObject is cloned into InstanceObject;
/// 3. with a TemplateObject, the copy's active skinned mesh renderers take, pairwise and in
///    order, the shared materials and the settings (CopyTypeProperties) of the reference's, and
///    the copy takes the reference's name;
/// 4. Arr's entries are emptied (its length stays) and AutoExtraExpose cleared.
///
/// Failures: without ParticleObject or FBXObject the warning "ParticleObject or FBXObject is
/// null" ends the run before anything; renderer counts that differ log "SkinnedMeshRenderer count
/// not match" and end it after step 2, leaving Arr and AutoExtraExpose set.
///
/// \code
///   auto& tool = *workbench->addComponent<lframe::MeshParticleTool>();
///   tool.ParticleObject = effectsRig;
///   tool.FBXObject = heroModel;
///   tool.TemplateObject = heroInGame;
///   tool.TestSameName();
///   auto fx = tool.ParticleBone;   // holds the MeshParticle for heroModel's bones
/// \endcode
class MeshParticleTool : public engine::Behaviour {
public:
    /// The particle hierarchy, mirroring the model's bones.
    engine::Ref<engine::SceneObject> ParticleObject;
    /// The model to copy.
    engine::Ref<engine::SceneObject> FBXObject;
    /// The reference whose renderer settings the copy takes; may be absent.
    engine::Ref<engine::SceneObject> TemplateObject;
    /// The copy made by the last run.
    engine::Ref<engine::SceneObject> InstanceObject;
    /// Receives the MeshParticle; made when absent.
    engine::Ref<engine::SceneObject> ParticleBone;

    /// The bone names found by the last run (emptied, not shortened, at its end).
    static inline std::vector<std::string> Arr;
    /// True while a run is in progress (and after a run that stopped at the renderer check).
    static inline bool AutoExtraExpose = false;

    void TestSameName();

    /// Copies every registered field of `srcComp`'s component type (engine/assets'
    /// ComponentRegistry) from `srcComp` to `label`, except fields that hold materials. Nothing
    /// when either is absent, the type is not registered, or `label` is not of that type.
    static void CopyTypeProperties(const engine::Component* srcComp, engine::Component* label);

private:
    void CollectParticles();
    [[nodiscard]] bool CopyRendererSettings();
};

}  // namespace lframe
