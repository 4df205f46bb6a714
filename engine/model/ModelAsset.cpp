// Making a model asset's engine objects (parts and object template) from an imported glTF.
#include "engine/model/ModelAsset.h"

#include "engine/assets/AssetTypes.h"
#include "engine/assets/Texture.h"
#include "engine/log/Log.h"
#include "engine/media/MediaAssets.h"
#include "engine/media/animation/AnimationClip.h"
#include "engine/media/animation/Animator.h"
#include "engine/model/detail/GltfImport.h"
#include "engine/object/SceneObject.h"
#include "engine/object/detail/ObjectRuntime.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
namespace {

using detail::ModelAlphaMode;
using detail::ModelData;
using detail::ModelMaterial;

// The texture indices of an imported material point into `textures`, which loadModel fills in the
// order of the import's texture list, so the textures have to be made before the first call. A
// negative index means no texture and leaves that property of the material untouched.
std::shared_ptr<Material> makeMaterial(const ModelMaterial& m,
                                       const std::vector<Ref<Texture>>& textures) {
    auto material = std::make_shared<Material>(Shader::find("Standard"));
    material->setName(m.name);
    auto texture = [&](int index) {
        return index >= 0 ? textures[static_cast<std::size_t>(index)] : Ref<Texture>();
    };
    material->setColor(m.baseColor);
    if (m.baseTexture >= 0) material->setMainTexture(texture(m.baseTexture));
    switch (m.alphaMode) {
        case ModelAlphaMode::Opaque: break;
        case ModelAlphaMode::Mask:
            material->enableKeyword("_ALPHATEST_ON");
            material->setFloat("_Cutoff", m.alphaCutoff);
            material->setRenderQueue(RenderQueue::kAlphaTest);
            break;
        case ModelAlphaMode::Blend:
            material->enableKeyword("_ALPHABLEND_ON");
            material->setRenderQueue(RenderQueue::kTransparent);
            break;
    }
    material->setFloat("_Cull", m.doubleSided ? 0.0f : 2.0f);
    // With neither a factor nor a texture the keyword stays off. A factor of (0, 0, 0) with a
    // texture becomes (1, 1, 1), since black would multiply the texture away; a factor of (0.5, 0,
    // 0) is kept with or without one.
    if (m.emissive != glm::vec3(0.0f) || m.emissiveTexture >= 0) {
        material->enableKeyword("_EMISSION");
        // An emissive texture alone shines at its own colours.
        const glm::vec3 e = m.emissive == glm::vec3(0.0f) ? glm::vec3(1.0f) : m.emissive;
        material->setColor("_EmissionColor", Color{e.x, e.y, e.z, 1.0f});
        if (m.emissiveTexture >= 0)
            material->setTexture("_EmissionMap", texture(m.emissiveTexture));
    }
    if (m.normalTexture >= 0) {
        material->enableKeyword("_NORMALMAP");
        material->setTexture("_BumpMap", texture(m.normalTexture));
        material->setFloat("_BumpScale", m.normalScale);
    }
    material->setFloat("_Metallic", m.metallic);
    // The shader takes smoothness where glTF gives roughness: a roughness of 0.25 is set as 0.75.
    material->setFloat("_Glossiness", 1.0f - m.roughness);
    if (m.metallicRoughnessTexture >= 0)
        material->setTexture("_MetallicGlossMap", texture(m.metallicRoughnessTexture));
    if (m.occlusionTexture >= 0) material->setTexture("_OcclusionMap", texture(m.occlusionTexture));
    return material;
}

/// Builds the template's objects for the model's nodes, then its renderers (which refer to the
/// joints' objects, made first).
class TemplateBuilder {
public:
    // Holds references to the data and the materials and a view of the name, so these must outlive
    // the builder. objects_ gets a slot for each node up front, so that the import's node indices
    // index it directly.
    TemplateBuilder(const ModelData& data, const std::vector<std::shared_ptr<Material>>& materials,
                    std::string_view assetName)
        : data_(data), materials_(materials), assetName_(assetName), objects_(data.nodes.size()) {}

    // Runs two passes over the trees: a skin may name a joint that comes later or sits under
    // another root, so the objects have to exist before bones are gathered. The root made here is
    // an extra object above the model's own roots; loadModel gives it its asset name.
    Ref<SceneObject> build(std::string rootName) {
        Ref<SceneObject> root = SceneObject::create(
            std::move(rootName), ObjectRuntime::instance().scenes().templateScene());
        // Paths start empty, so the template root's own name is no part of them.
        for (int r : data_.roots) makeNode(r, *root, "");
        for (int r : data_.roots) addRenderers(r);
        if (!data_.clips.empty()) root->addComponent<Animator>();
        return root;
    }

private:
    // Makes the parent before its children, as each object is created under its parent, and hands
    // the path down: Knocker below Panel in models/Door is named "models/Door#Panel/Knocker". The
    // importer has refused cycles and too deep trees, so the recursion ends.
    void makeNode(int index, SceneObject& parent, const std::string& parentPath) {
        const detail::ModelNode& node = data_.nodes[static_cast<std::size_t>(index)];
        Ref<SceneObject> object = SceneObject::create(node.name, &parent);
        Transform& t = object->transform();
        t.setLocalPosition(node.position);
        t.setLocalRotation(node.rotation);
        t.setLocalScale(node.scale);
        const std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
        detail::setTemplateAssetName(*object, std::string(assetName_) + "#" + path);
        objects_[static_cast<std::size_t>(index)] = object;
        for (int child : node.children) makeNode(child, *object, path);
    }

    void addRenderers(int index) {
        const detail::ModelNode& node = data_.nodes[static_cast<std::size_t>(index)];
        // makeNode has walked the same trees, so a visited node has its object by now.
        SceneObject& object = *objects_[static_cast<std::size_t>(index)];
        if (node.mesh >= 0) {
            std::vector<std::shared_ptr<Material>> materials;
            // These stay in the order of the mesh's submeshes. No index is negative here: the
            // importer has put its default material in place of the missing ones.
            for (int m : node.materials)
                materials.push_back(materials_[static_cast<std::size_t>(m)]);
            const auto& mesh = data_.meshes[static_cast<std::size_t>(node.mesh)];
            if (node.skin >= 0) {
                const detail::ModelSkin& skin = data_.skins[static_cast<std::size_t>(node.skin)];
                auto& renderer = *object.addComponent<SkinnedMeshRenderer>();
                renderer.sharedMesh = mesh;
                renderer.setSharedMaterials(std::move(materials));
                // The bones must keep the order of the skin's joints, because the vertices' joint
                // indices and the mesh's bind poses count by it.
                for (int joint : skin.joints)
                    renderer.bones.push_back(objects_[static_cast<std::size_t>(joint)]);
                if (skin.rootBone >= 0)
                    renderer.rootBone = objects_[static_cast<std::size_t>(skin.rootBone)];
            } else {
                object.addComponent<MeshFilter>()->mesh = mesh;
                object.addComponent<MeshRenderer>()->setSharedMaterials(std::move(materials));
            }
        }
        for (int child : node.children) addRenderers(child);
    }

    const ModelData& data_;
    const std::vector<std::shared_ptr<Material>>& materials_;
    std::string_view assetName_;
    // By node index; a node that no root reaches keeps a default Ref.
    std::vector<Ref<SceneObject>> objects_;
};

// "models/Door" gives "Door"; a name without a slash comes back whole.
std::string lastPiece(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// Writes to `out` only once the import has succeeded, so a failure leaves it as it was. Textures
// are made before the materials that refer to them, and the template after both, since its
// renderers hold the materials.
Result<void> loadModel(const AssetSource& source, LoadedAsset& out) {
    std::string error;
    std::unique_ptr<ModelData> data =
        detail::importGltf(source.name, source.bytes, source.readRelated, error);
    if (!data) return Failure{std::move(error)};
    for (const std::string& warning : data->warnings)
        Log::warning("{0}: {1}", source.origin, warning);
    const std::string prefix = std::string(source.name) + "#";

    Model::Parts parts;
    std::vector<std::unique_ptr<Asset>> objects;
    for (auto& texture : data->textures) {
        // The Ref is taken before the pointer moves on; moving a unique_ptr leaves the texture
        // itself where it is.
        parts.textures.emplace_back(*texture);
        objects.push_back(std::move(texture));
    }
    for (const ModelMaterial& m : data->materials) {
        auto material = makeMaterial(m, parts.textures);
        parts.materials.push_back(material);
        objects.push_back(std::make_unique<MaterialAsset>(prefix + m.name, std::move(material)));
    }
    for (const auto& mesh : data->meshes) {
        parts.meshes.push_back(mesh);
        objects.push_back(std::make_unique<MeshAsset>(prefix + mesh->name, mesh));
    }
    for (const auto& clip : data->clips) {
        parts.clips.push_back(clip);
        objects.push_back(std::make_unique<AnimationClipAsset>(prefix + clip->name(), clip));
    }
    // The builder refers to parts.materials, so it has to be done before `parts` is moved into the
    // Model below.
    out.root = TemplateBuilder(*data, parts.materials, source.name).build(lastPiece(source.name));
    detail::setTemplateAssetName(*out.root, std::string(source.name));
    out.objects.push_back(
        std::make_unique<Model>(std::string(source.name), out.root, std::move(parts)));
    for (auto& object : objects) out.objects.push_back(std::move(object));
    return {};
}

// What the bundle builder packs beside a model, and the parts references may name.
Result<void> checkModel(const AssetSource& source, AssetFileInfo& info) {
    std::string error;
    // This is the whole import, images decoded too, so a model that fails to import is refused
    // here with the same reason as on loading.
    std::unique_ptr<ModelData> data =
        detail::importGltf(source.name, source.bytes, source.readRelated, error);
    if (!data) return Failure{std::move(error)};
    info.files = data->files;
    for (const auto& mesh : data->meshes) info.parts.push_back(mesh->name);
    for (const auto& material : data->materials) info.parts.push_back(material.name);
    // Texture names already carry "<asset>#" and the other names do not. For models/Door the first
    // 12 characters are cut, and "models/Door#Wood" is listed as "Wood".
    const std::size_t prefix = source.name.size() + 1;
    for (const auto& texture : data->textures)
        info.parts.push_back(texture->assetName().substr(prefix));
    for (const auto& clip : data->clips) info.parts.push_back(clip->name());
    // Nodes outside the chosen scene have an empty path, so there is nothing to refer to them by.
    for (const auto& path : data->paths)
        if (!path.empty()) info.parts.push_back(path);
    return {};
}

}  // namespace

ENGINE_ASSET_KIND(model, loadModel, checkModel);

}  // namespace engine
