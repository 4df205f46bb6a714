/*
 * Builds an indexed triangle mesh in two arrays, where each stored index names a vertex that is
 * already there. Unpacking to a triangle list and appending such a list are opposite steps, with a
 * clear between them because appending keeps what the helper holds. Handing the mesh over empties
 * the helper, so it comes last.
 */
#include "engine/ui/VertexHelper.h"

#include "engine/log/Log.h"

namespace engine {

void VertexHelper::clear() noexcept {
    vertices_.clear();
    indices_.clear();
}

void VertexHelper::addVert(const UIVertex& vertex) {
    vertices_.push_back(vertex);
}

void VertexHelper::addVert(const glm::vec3& position, Color32 color, glm::vec2 uv0) {
    vertices_.push_back({position, color, uv0});
}

void VertexHelper::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto count = vertices_.size();
    if (a >= count || b >= count || c >= count) {
        Log::error("VertexHelper: triangle {0},{1},{2} names a vertex beyond the {3} there are", a,
                   b, c, count);
        return;
    }
    indices_.insert(indices_.end(), {a, b, c});
}

void VertexHelper::addUIVertexQuad(const std::array<UIVertex, 4>& quad) {
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    for (const UIVertex& v : quad) vertices_.push_back(v);
    // With 4 vertices already stored, first is 4 and the triangles are 4,5,6 and 6,7,4, which
    // share the diagonal from 4 to 6.
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void VertexHelper::addUIVertexTriangleStream(const std::vector<UIVertex>& triangles) {
    const std::size_t whole = triangles.size() - triangles.size() % 3;
    for (std::size_t i = 0; i < whole; ++i) {
        // The size is read before the push, so the index names the vertex added next.
        indices_.push_back(static_cast<std::uint32_t>(vertices_.size()));
        vertices_.push_back(triangles[i]);
    }
}

void VertexHelper::uiVertexStream(std::vector<UIVertex>& out) const {
    out.clear();
    out.reserve(indices_.size());
    for (std::uint32_t i : indices_) out.push_back(vertices_[i]);
}

void VertexHelper::fillMesh(UIMesh& mesh) {
    mesh.vertices = std::move(vertices_);
    mesh.indices = std::move(indices_);
    // Moving from a vector leaves its content unspecified, so both are cleared to make the helper
    // empty and reusable.
    clear();
}

}  // namespace engine
