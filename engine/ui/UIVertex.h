// The vertices UI graphics are drawn with, and the mesh they make.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/math/Color32.h"

namespace engine {

/// One UI vertex: a position in the graphic's local space (relative to its pivot, in canvas
/// units), an 8-bit colour and a texture coordinate (0..1 across the sprite).
struct UIVertex {
    /// Its position, colour and texture coordinate (by default the origin, opaque white and
    /// (0, 0)).
    /// @{
    glm::vec3 position{0.0f};
    Color32 color{255, 255, 255, 255};
    glm::vec2 uv0{0.0f};
    /// @}

    /// Member-wise, exact.
    friend bool operator==(const UIVertex&, const UIVertex&) = default;
};

/// What a graphic's rebuild leaves for drawing: vertices and triangles (three indices each).
struct UIMesh {
    /// The vertices the triangles index.
    std::vector<UIVertex> vertices;
    /// The triangles as indices into `vertices`, three a triangle.
    std::vector<std::uint32_t> indices;

    /// Whether there is no triangle to draw (vertices alone draw nothing).
    [[nodiscard]] bool empty() const noexcept { return indices.empty(); }
};

}  // namespace engine
