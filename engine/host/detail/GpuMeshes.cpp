/*
 * Keeps one GL vertex array, vertex buffer and index buffer per mesh, keyed by the mesh's address.
 * A request for a mesh compares the stored copy with the mesh's lists and, when they differ,
 * rebuilds it: the separate lists are woven into one vertex array, the indices are filtered, and
 * missing normals are computed before the data goes to GL. The CPU-side vertex and index lists are
 * scratch space shared by successive uploads. A weak pointer beside each copy tells whether its
 * mesh still lives, and the end of a frame frees the copies whose mesh is gone.
 */
#include "engine/host/detail/GpuMeshes.h"

#include <epoxy/gl.h>

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine::detail {
namespace {

// Compares addresses and sizes without reading elements, so it is cheap enough to run on each
// request. The vertex and triangle lists are compared by storage and size, the normal, weight and
// submesh lists by size alone.
bool stale(const Mesh& m, const GpuMesh& g) noexcept {
    return g.vertexData != m.vertices.data() || g.vertexCount != m.vertices.size() ||
           g.indexData != m.triangles.data() || g.indexCount != m.triangles.size() ||
           g.normalCount != m.normals.size() || g.weightCount != m.boneWeights.size() ||
           g.submeshCount != m.submeshes.size();
}

/// Area-weighted vertex normals: the cross product of two edges is twice the face's area long.
void faceNormals(std::vector<MeshVertex>& out, const std::vector<std::uint32_t>& triangles) {
    // Indexes `out` unchecked, so the triangles must already name existing vertices. Writing i + 2
    // < size avoids the unsigned wrap that size - 2 would give on an empty list.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        MeshVertex& a = out[triangles[i]];
        MeshVertex& b = out[triangles[i + 1]];
        MeshVertex& c = out[triangles[i + 2]];
        // Clockwise fronts in a left-handed space: (b − a) × (c − a) points out of the front.
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (MeshVertex& v : out) {
        // A vertex in no triangle, or whose faces cancel out, has a zero sum; it gets a fixed unit
        // normal, since dividing by zero would give NaN.
        const float length = glm::length(v.normal);
        v.normal = length > 0.0f ? v.normal / length : glm::vec3(0.0f, 0.0f, -1.0f);
    }
}

}  // namespace

GpuMeshes::~GpuMeshes() {
    for (auto& [key, e] : meshes_) release(e.gpu);
}

// Zeroing the names makes a second call harmless and lets upload() see that new ones must be
// generated.
void GpuMeshes::release(GpuMesh& gpu) noexcept {
    if (gpu.vao != 0) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo != 0) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo != 0) glDeleteBuffers(1, &gpu.ibo);
    gpu.vao = gpu.vbo = gpu.ibo = 0;
}

// `mesh` must not be null, as an upload dereferences it. A first request creates an entry whose
// weak pointer is expired, which takes the same upload path as a reused address. The returned
// reference survives later insertions, because the map's elements don't move, but not the
// endFrame() that drops the mesh.
const GpuMesh& GpuMeshes::mesh(const std::shared_ptr<Mesh>& mesh) {
    Entry& e = meshes_[mesh.get()];
    // The same address may be a new mesh once the old one is gone.
    const bool same = !e.source.expired() && e.source.lock() == mesh;
    if (!same || stale(*mesh, e.gpu)) {
        e.source = mesh;
        upload(*mesh, e.gpu);
    }
    return e.gpu;
}

void GpuMeshes::endFrame() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            release(it->second.gpu);
            // erase() invalidates the iterator but returns the next one, so the loop advances by
            // ++ only when it keeps the entry.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuMeshes::upload(const Mesh& mesh, GpuMesh& gpu) {
    const std::size_t n = mesh.vertices.size();
    // These fields are the snapshot stale() compares against; a new condition there needs its
    // value recorded here.
    gpu.vertexData = mesh.vertices.data();
    gpu.vertexCount = n;
    gpu.indexData = mesh.triangles.data();
    gpu.indexCount = mesh.triangles.size();
    gpu.normalCount = mesh.normals.size();
    gpu.weightCount = mesh.boneWeights.size();
    gpu.submeshCount = mesh.submeshes.size();
    gpu.bounds = mesh.bounds();
    gpu.empty = n == 0;
    gpu.bindposes = mesh.isSkinned() ? mesh.bindposes.size() : 0;

    // assign() resets all the vertices to zero, so lists shorter than the vertex list leave zeros
    // and nothing remains from the previous mesh.
    vertices_.assign(n, MeshVertex{});
    for (std::size_t i = 0; i < n; ++i) {
        MeshVertex& v = vertices_[i];
        v.position = mesh.vertices[i];
        if (i < mesh.normals.size()) v.normal = mesh.normals[i];
        if (i < mesh.tangents.size()) v.tangent = mesh.tangents[i];
        if (i < mesh.uv.size()) v.uv = mesh.uv[i];
        if (i < mesh.boneWeights.size()) {
            v.bones = mesh.boneWeights[i].bones;
            v.weights = mesh.boneWeights[i].weights;
        }
    }

    // Every submesh's whole triangles that name existing vertices, one run after another.
    indices_.clear();
    gpu.submeshes.clear();
    const std::size_t total = mesh.triangles.size();
    for (std::size_t s = 0; s < mesh.subMeshCount(); ++s) {
        const SubMesh range = mesh.subMesh(s);
        // Both ends are clamped to the index list: with 12 indices, a submesh starting at 9 with 6
        // indices becomes 9 to 12, one triangle. One or two indices left over at the end are
        // dropped by the loop below.
        const std::size_t first = std::min<std::size_t>(range.indexStart, total);
        const std::size_t last = std::min<std::size_t>(first + range.indexCount, total);
        const auto start = static_cast<std::uint32_t>(indices_.size());
        for (std::size_t i = first; i + 2 < last; i += 3) {
            const std::uint32_t a = mesh.triangles[i];
            const std::uint32_t b = mesh.triangles[i + 1];
            const std::uint32_t c = mesh.triangles[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            indices_.insert(indices_.end(), {a, b, c});
        }
        // Pushed even when no triangle survived, so that submesh numbers stay the same as in the
        // mesh.
        gpu.submeshes.push_back({start, static_cast<std::uint32_t>(indices_.size()) - start});
    }
    gpu.triangles = static_cast<std::int64_t>(indices_.size() / 3);
    // Must come after the filtering above, which guarantees that the indices are within vertices_.
    if (mesh.normals.size() < n) faceNormals(vertices_, indices_);

    // A remade copy keeps its GL names; glBufferData replaces the old contents, whatever their
    // size.
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    // Bound first because the element buffer binding and the attribute pointers are recorded in
    // the bound vertex array.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(MeshVertex)),
                 vertices_.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, tangent)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(4);
    glVertexAttribIPointer(4, 4, GL_UNSIGNED_SHORT, stride, at(offsetof(MeshVertex, bones)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, weights)));
    // Unbinding keeps a later element buffer binding from replacing the one recorded in this
    // mesh's vertex array.
    glBindVertexArray(0);
}

}  // namespace engine::detail
