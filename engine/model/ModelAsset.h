// Model assets: glTF 2.0 files (.gltf with the buffers and images it names, or .glb) as meshes,
// materials, textures, skins, animation clips and an object template of the model's nodes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/SharedAsset.h"
#include "engine/object/Ref.h"

namespace engine {

class AnimationClip;
class Material;
class Texture;
struct Mesh;

/// A mesh of a model (a glTF mesh, its primitives as submeshes): what MeshFilter::mesh and
/// SkinnedMeshRenderer::sharedMesh hold.
using MeshAsset = SharedAsset<Mesh>;
/// A material of a model: what a renderer's sharedMaterials() hold.
using MaterialAsset = SharedAsset<Material>;

/// Bundle kind "model" (.gltf, .glb): a glTF 2.0 model, read with tinygltf. Loading one gives
/// an object template (the main object: `loadAsset<SceneObject>("models/Door")`, what
/// `instantiate` copies) and these parts, each an asset named "<asset>#<part>":
///
/// - meshes (MeshAsset): a glTF mesh with its primitives as submeshes, in order: positions,
///   normals (area-weighted from the triangles when the file has none), tangents (when the file
///   has them; zero for primitives without), the first texture coordinates, triangles (strips
///   and fans are made into triangles; points and lines are left out with a warning), and for a
///   mesh a skin uses, four joint indices and weights per vertex and the skin's inverse bind
///   matrices as bind poses (a mesh used with two skins is two meshes, the second named
///   "<mesh>_<skin>");
/// - materials (MaterialAsset) on the "Standard" shader: base colour factor as "_Color", base
///   colour texture as "_MainTex"; alpha mode OPAQUE as the shader's queue, MASK as the keyword
///   "_ALPHATEST_ON" with "_Cutoff" and queue AlphaTest (2450), BLEND as the keyword
///   "_ALPHABLEND_ON" with queue Transparent (3000, drawn back to front without depth writes);
///   an emissive factor other than black or an emissive texture as the keyword "_EMISSION" with
///   "_EmissionColor" (times KHR_materials_emissive_strength) and "_EmissionMap"; a normal
///   texture as the keyword "_NORMALMAP" with "_BumpMap" and "_BumpScale"; metallic and
///   roughness as "_Metallic" and "_Glossiness" (1 − roughness) with "_MetallicGlossMap";
///   occlusion as "_OcclusionMap"; double-sided as "_Cull" 0 (2 otherwise). Factors are taken
///   as the file gives them (linear). A primitive without a material gets the model's white
///   "Default" material;
/// - textures (Texture): the images the materials use, decoded (PNG, JPEG); samplers' filters
///   and wrap modes are not kept;
/// - animation clips (AnimationClipAsset, media/MediaAssets.h): each glTF animation, its
///   channels as curves on the nodes' paths below the template's root: translation as
///   localPosition, rotation as localRotation (its four components, blended and normalised:
///   linear keys interpolate component-wise, close to a slerp for keys less than a half turn
///   apart), scale as localScale; STEP, LINEAR and CUBICSPLINE keys. Clips do not loop (an
///   animator controller's state can). Morph target weights are not animated;
/// - the Model (below), which lists them all.
///
/// The template: a root object named after the asset's last piece ("Door"), holding the
/// default scene's root nodes (all parentless nodes when the file has no scene), each node an
/// object with its name and placement (a matrix is split into position, rotation and scale). A
/// node with a mesh gets a MeshFilter and a MeshRenderer, or with a skin a SkinnedMeshRenderer
/// whose bones are the joints' objects and whose root bone is the skin's skeleton node (else its
/// first joint that no other joint is a parent of); each submesh takes the material of its
/// primitive. The root gets an Animator (without controller) when the model has animations.
/// Cameras, lights and morph targets are left out.
///
/// Names: a part is named after its glTF name with '#' and '/' turned into '_'; an unnamed one
/// is "Mesh3", "Material0", "Texture1", "Animation0" (its index in the file); a name used twice in
/// one kind gets "_<index>". Nodes are named the same way ("Node5" when unnamed), and siblings
/// are kept apart the same way, so every node has a path: templates and scenes refer to a node
/// of a model as "models/Door#Panel/Knocker" and to a part as "models/Door#Wood", the field's
/// type choosing among parts of one name ({"asset": "models/Door#Wood"} in a mesh field is the
/// mesh Wood, in a material list the material Wood).
///
/// Space: glTF is right-handed, the engine left-handed (Mesh.h). A model is mirrored on x as it
/// loads (positions, normals, tangents, rotations, bind matrices, animation keys), its triangles
/// turned round so that their fronts stay fronts, and its texture coordinates flipped to the
/// engine's lower-left origin: a model that faces +z in its file faces +z here.
///
/// Skins take at most SkinnedMeshRenderer::kMaxBones (128) joints.
///
/// Files: a .gltf names its buffers and images by paths relative to itself (below its own
/// folder: a path that climbs out is refused) or carries them as data URIs; a .glb carries them
/// in its binary chunk. The bundle builder packs the files a model names beside it; they are
/// the model's, not assets of their own.
///
/// Failure: a model that does not load is no asset; the bundle (or the asset folder) logs
/// "<bundle>: <asset> cannot be loaded: <reason>" as an error and nothing of the model is kept,
/// nothing else stops loading. Reasons: the bytes are not glTF (JSON or GLB; a truncated GLB),
/// an extension it requires is not supported, a file it names is missing, an accessor or buffer
/// view reaches past its data, indices point past their vertices, a joint index past the skin's
/// joints, a skin has more joints than kMaxBones, an image does not decode, a node is its own
/// ancestor, animation times are not increasing. A reference to a part the model lacks reads
/// as absent, with the reader's warning.
///
/// \code
///   Ref<SceneObject> door = bundle->loadAsset<SceneObject>("models/Door");
///   Ref<SceneObject> copy = engine::instantiate(*door, level.get());
///   auto model = bundle->loadAsset<engine::Model>("models/Door");
///   for (const auto& clip : model->clips()) controller->addClip(clip);
///   auto wood = bundle->loadAsset("models/Door#Wood");              // a part by its name
/// \endcode
class Model final : public Asset {
public:
    struct Parts {
        std::vector<std::shared_ptr<Mesh>> meshes;
        std::vector<std::shared_ptr<Material>> materials;
        std::vector<Ref<Texture>> textures;
        std::vector<std::shared_ptr<AnimationClip>> clips;
    };

    Model(std::string name, Ref<SceneObject> root, Parts parts)
        : Asset(std::move(name)), root_(std::move(root)), parts_(std::move(parts)) {}

    /// The object template (absent once the model is unloaded).
    [[nodiscard]] const Ref<SceneObject>& root() const noexcept { return root_; }
    [[nodiscard]] const std::vector<std::shared_ptr<Mesh>>& meshes() const noexcept {
        return parts_.meshes;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<Material>>& materials() const noexcept {
        return parts_.materials;
    }
    [[nodiscard]] const std::vector<Ref<Texture>>& textures() const noexcept {
        return parts_.textures;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<AnimationClip>>& clips() const noexcept {
        return parts_.clips;
    }

private:
    Ref<SceneObject> root_;
    Parts parts_;
};

}  // namespace engine
