// Draws a mesh deformed by a skeleton of bone objects, and the skinning math it draws with.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A Renderer of a skinned mesh: its vertices follow `bones` (scene objects of a model's
/// skeleton, matched to the mesh's bone indices and bind poses in order), under `rootBone`.
///
/// The joint matrix palette: after the animators and every onLateUpdate of a frame, each
/// skinned renderer on an active object computes jointMatrices(): for bone j, the renderer's
/// world-to-local matrix × the bone's local-to-world matrix × the mesh's bind pose j. A vertex
/// of the mesh moves to Σ weight × palette[bone] × vertex, in the renderer's own space, so the
/// renderer's object placement is applied after skinning (and cancels out: a skinned mesh
/// follows its bones wherever its own object is). A bone that is absent or destroyed holds its
/// vertices at rest (the identity). skinMesh() below is the same math on the CPU, the reference
/// the GPU path is held to.
///
/// kMaxBones is the most bones the GPU path takes for one mesh (its palette is a uniform block
/// of that many 4×4 matrices: 8 KiB, within the 16 KiB every OpenGL 3.3 driver offers); a model
/// whose skin has more joints does not load (engine/model/ModelAsset.h).
///
/// localBounds(): a box in the renderer's space around the mesh as posed now, made of each
/// bone's box of the vertices it moves, carried by the bone's palette matrix; it holds every
/// skinned vertex (slightly more than the tightest box when a bone turns).
///
/// \code
///   auto& skin = *body->addComponent<engine::SkinnedMeshRenderer>();
///   skin.sharedMesh = bodyMesh;           // with boneWeights and bindposes
///   skin.rootBone = hips;
///   skin.bones = {hips, spine, head};
///   engine.step(1.0 / 60);
///   std::span<const glm::mat4> palette = skin.jointMatrices();   // what the shader takes
/// \endcode
class SkinnedMeshRenderer final : public Renderer {
public:
    /// The most bones one mesh is skinned by on the GPU; bones past it leave their share of a
    /// vertex at rest.
    static constexpr std::size_t kMaxBones = 128;

    SkinnedMeshRenderer();
    ~SkinnedMeshRenderer() override;

    /// The mesh drawn, with its boneWeights and bindposes; none: nothing is drawn.
    std::shared_ptr<Mesh> sharedMesh;
    /// The skeleton's objects, bone j for the mesh's bone index j and bind pose j.
    std::vector<Ref<SceneObject>> bones;
    /// The top of the skeleton, as model assets set it; kept for data and tools (the palette
    /// does not depend on it).
    Ref<SceneObject> rootBone;
    /// Most bones that move one vertex: 0 = as the quality settings say, else 1, 2 or 4. Kept
    /// as data: the renderer always blends up to four.
    int quality = 0;
    /// Kept as data: the palette is computed every frame whether the renderer is seen or not.
    bool updateWhenOffscreen = false;
    /// Kept as data: the renderer draws no motion vectors.
    bool skinnedMotionVectors = true;

    /// One matrix per bind pose of the mesh (empty without a skinned mesh), as of the last
    /// update: the frame's, or updateJointMatrices().
    [[nodiscard]] std::span<const glm::mat4> jointMatrices() const noexcept { return palette_; }
    /// Computes the palette and the bounds now, from the bones as they are.
    void updateJointMatrices();
    /// As of the last update; both corners zero without a mesh.
    [[nodiscard]] Mesh::Bounds localBounds() const noexcept { return bounds_; }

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

protected:
    /// Joins the renderers whose palettes the frame computes.
    void onCreated() override;
    /// Leaves them.
    void onDestroyed() override;

private:
    void updateBounds();

    std::vector<glm::mat4> palette_;
    Mesh::Bounds bounds_;
    // Per bone, the box of its vertices at rest in the bone's space; for the mesh it was made of.
    std::vector<Mesh::Bounds> boneBoxes_;
    std::vector<char> boneUsed_;
    const Mesh* boxesOf_ = nullptr;
};

/// Skins `mesh` on the CPU with `palette` (jointMatrices()): every vertex to
/// Σ weight × palette[bone] × vertex, into `positions`, and its normal (when the mesh has normals
/// and `normals` is given) by the same matrices, normalised. A vertex without weights, or whose
/// bones lie past the palette, stays where it is. The mesh's own vertices for a mesh without
/// bone weights.
void skinMesh(const Mesh& mesh, std::span<const glm::mat4> palette,
              std::vector<glm::vec3>& positions, std::vector<glm::vec3>* normals = nullptr);

}  // namespace engine
