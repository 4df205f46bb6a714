// Geometry as data: vertices, triangles in submeshes, and what skins them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

/// The joints that move one vertex and how much: up to four, weights summing to 1 (a vertex
/// with fewer uses weight 0 for the rest). Indices count into the skinned renderer's bones (and
/// the mesh's bind poses).
struct BoneWeight {
    glm::u16vec4 bones{0};
    glm::vec4 weights{0.0f};

    friend bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

/// A run of `triangles` drawn with one material: the renderer's material of the same index.
struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;

    friend bool operator==(const SubMesh&, const SubMesh&) = default;
};

/// A triangle mesh: positions, optional normals, tangents and texture coordinates, and triangles
/// as index triples, grouped into submeshes. Meshes are shared values (std::shared_ptr); a model
/// asset's meshes are MeshAssets (engine/model/ModelAsset.h).
///
/// Space: the engine's, left-handed: x right, y up, z forward (where a camera looks). A
/// triangle's front is the side from which its corners run clockwise. Texture coordinates have
/// (0, 0) at the image's lower-left corner.
///
/// Per-vertex lists other than `vertices` are either empty or as long as it: `normals` (unit
/// length), `tangents` (xyz along the texture's u, w = ±1: the bitangent is
/// cross(normal, tangent.xyz) × w), `uv`, and for a skinned mesh `boneWeights`. `bindposes` holds
/// one matrix per bone: from the mesh's space to the bone's space at rest (the inverse of the
/// bone's placement relative to the mesh when the mesh was bound to it).
///
/// Submeshes: without any, the whole of `triangles` is one. Nothing checks the indices here; a
/// model asset's loader refuses meshes whose indices point past the vertices.
///
/// \code
///   auto quad = std::make_shared<engine::Mesh>();
///   quad->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
///   quad->triangles = {0, 1, 2, 0, 2, 3};        // clockwise seen from -z: faces the camera
///   quad->submeshes = {{0, 3}, {3, 3}};          // two materials, a triangle each
/// \endcode
struct Mesh {
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> tangents;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> triangles;
    std::vector<SubMesh> submeshes;
    std::vector<BoneWeight> boneWeights;
    std::vector<glm::mat4> bindposes;

    /// Submeshes counted as drawn: at least 1.
    [[nodiscard]] std::size_t subMeshCount() const noexcept {
        return submeshes.empty() ? 1 : submeshes.size();
    }
    /// The submesh `index` (the whole index list for a mesh without submeshes); an index past
    /// the end is an empty run.
    [[nodiscard]] SubMesh subMesh(std::size_t index) const noexcept {
        if (submeshes.empty())
            return index == 0 ? SubMesh{0, static_cast<std::uint32_t>(triangles.size())}
                              : SubMesh{};
        return index < submeshes.size() ? submeshes[index] : SubMesh{};
    }
    [[nodiscard]] bool isSkinned() const noexcept {
        return !boneWeights.empty() && !bindposes.empty();
    }

    /// The smallest box around the vertices (both corners zero for none).
    struct Bounds {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };
    [[nodiscard]] Bounds bounds() const noexcept {
        if (vertices.empty()) return {};
        Bounds b{vertices.front(), vertices.front()};
        for (const auto& v : vertices) {
            b.min = glm::min(b.min, v);
            b.max = glm::max(b.max, v);
        }
        return b;
    }
};

}  // namespace engine
