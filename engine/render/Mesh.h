// Geometry as data: vertices and triangles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

/// A triangle mesh: positions, optional normals and texture coordinates, and triangles as index
/// triples. Meshes are assets, shared with std::shared_ptr. Nothing checks the indices here; the
/// host's renderer skips triangles that point past the vertices.
struct Mesh {
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> triangles;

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
