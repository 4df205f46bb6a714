// Internal: a glTF file read into plain data in the engine's space, checked through, before any
// engine object is made from it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Color.h"

namespace engine {
class AnimationClip;
class Texture;
struct Mesh;
}  // namespace engine

namespace engine::detail {

/// Reads a file the model names, relative to the model's own file.
using ModelFileReader = std::function<bool(std::string_view path, std::vector<unsigned char>& bytes,
                                           std::string& error)>;

enum class ModelAlphaMode { Opaque, Mask, Blend };

struct ModelMaterial {
    std::string name;
    Color baseColor = Color::white;
    int baseTexture = -1;  ///< into ModelData::textures
    ModelAlphaMode alphaMode = ModelAlphaMode::Opaque;
    float alphaCutoff = 0.5f;
    bool doubleSided = false;
    glm::vec3 emissive{0.0f};
    int emissiveTexture = -1;
    int normalTexture = -1;
    float normalScale = 1.0f;
    float metallic = 1.0f;
    float roughness = 1.0f;
    int metallicRoughnessTexture = -1;
    int occlusionTexture = -1;
};

struct ModelNode {
    std::string name;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<int> children;
    int mesh = -1;               ///< into ModelData::meshes
    std::vector<int> materials;  ///< one per submesh, into ModelData::materials
    int skin = -1;
};

struct ModelSkin {
    std::vector<int> joints;  ///< nodes
    int rootBone = -1;        ///< a node
};

struct ModelData {
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::vector<ModelNode> nodes;
    std::vector<ModelSkin> skins;
    std::vector<int> roots;  ///< the nodes under the template's root, in order
    /// Each node's path below the template's root ("Panel/Knocker"); empty for a node the
    /// template leaves out (not in the scene).
    std::vector<std::string> paths;
    std::vector<std::string> warnings;
    /// Every file the model named and that was read, as named (relative to the model's file).
    std::vector<std::string> files;
};

/// Reads the glTF (JSON or binary, told apart by the bytes) named `assetName`. Part names are
/// "<assetName>#<part>". nullptr with `error` set when the model does not load (ModelAsset.h
/// lists why).
[[nodiscard]] std::unique_ptr<ModelData> importGltf(std::string_view assetName,
                                                    std::string_view bytes,
                                                    const ModelFileReader& readFile,
                                                    std::string& error);

}  // namespace engine::detail
