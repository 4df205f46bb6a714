// Internal: meshes as GL vertex and index buffers, uploaded when first drawn and kept while the
// mesh lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace engine::detail {

/// One vertex of a mesh as the mesh vertex stage reads it (locations 0 to 5).
struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec4 tangent{0.0f};
    glm::vec2 uv{0.0f};
    glm::u16vec4 bones{0};
    glm::vec4 weights{0.0f};
};

/// A mesh in GL buffers: its submeshes are ranges of the uploaded indices, which hold only the
/// triangles whose three corners exist.
struct GpuMesh {
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ibo = 0;
    std::vector<SubMesh> submeshes;
    Mesh::Bounds bounds;
    bool empty = true;          ///< no vertices: nothing to draw or bound
    std::size_t bindposes = 0;  ///< the bones the mesh is skinned to (0: not skinned)
    std::int64_t triangles = 0;

    // What the upload was made from: a mesh whose lists were replaced or resized since is
    // uploaded again.
    const void* vertexData = nullptr;
    std::size_t vertexCount = 0;
    const void* indexData = nullptr;
    std::size_t indexCount = 0;
    std::size_t normalCount = 0;
    std::size_t weightCount = 0;
    std::size_t submeshCount = 0;
};

/// The GL copies of the meshes drawn in one context. Needs the context current.
///
/// Upload rules: a mesh without normals gets them from its triangles (each vertex the
/// area-weighted mean of the faces around it); a missing tangent, texture coordinate or bone
/// weight is zero; triangles with a corner past the vertices, and submesh ranges past the
/// triangles, are left out. The copy is remade when the mesh's vertex, normal, weight or
/// triangle lists, or its submeshes, change size or storage; a mesh edited in place keeps the
/// copy it had: give a drawn mesh new lists (or make a new Mesh) to change it.
class GpuMeshes {
public:
    GpuMeshes() = default;
    ~GpuMeshes();
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;

    /// The mesh's GL copy, made or remade as needed.
    const GpuMesh& mesh(const std::shared_ptr<Mesh>& mesh);
    /// Releases the copies of meshes that are gone.
    void endFrame();

private:
    struct Entry {
        std::weak_ptr<Mesh> source;
        GpuMesh gpu;
    };
    void upload(const Mesh& mesh, GpuMesh& gpu);
    static void release(GpuMesh& gpu) noexcept;

    std::unordered_map<const Mesh*, Entry> meshes_;
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine::detail
