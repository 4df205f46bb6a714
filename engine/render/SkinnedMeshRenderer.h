// Draws a mesh deformed by a skeleton of bone objects.
#pragma once

#include <memory>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A Renderer of a skinned mesh: its vertices follow `bones` (scene objects of a model's
/// skeleton, matched to the mesh's bone indices in order), under `rootBone`. Data only: the host
/// renderer skins; headless runs keep the settings.
///
/// \code
///   auto& skin = *body->addComponent<engine::SkinnedMeshRenderer>();
///   skin.sharedMesh = bodyMesh;
///   skin.rootBone = hips;
///   skin.bones = {hips, spine, head};
/// \endcode
class SkinnedMeshRenderer final : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<SceneObject>> bones;
    Ref<SceneObject> rootBone;
    /// Most bones that move one vertex: 0 = as the quality settings say, else 1, 2 or 4.
    int quality = 0;
    bool updateWhenOffscreen = false;
    bool skinnedMotionVectors = true;

    /// Copies the Renderer settings and those above, except materials and property block.
    void copySettingsFrom(const SkinnedMeshRenderer& other) {
        Renderer::copySettingsFrom(other);
        sharedMesh = other.sharedMesh;
        bones = other.bones;
        rootBone = other.rootBone;
        quality = other.quality;
        updateWhenOffscreen = other.updateWhenOffscreen;
        skinnedMotionVectors = other.skinnedMotionVectors;
    }
};

}  // namespace engine
