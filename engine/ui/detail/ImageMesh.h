// Internal: the meshes of an Image's types (simple, sliced, tiled, filled and radial), built in
// the image's local space through the vertex helper.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"

namespace engine {
class VertexHelper;
enum class FillMethod : int;
}  // namespace engine

namespace engine::detail {

/// What the mesh is made from: the rect to fill, the sprite's part of its texture as texture
/// coordinates, its size and borders in canvas units (texels / pixels per unit) and as texture
/// coordinates, and the colour.
struct ImageMeshInput {
    Rect rect;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    glm::vec2 spriteSize{0.0f};  ///< canvas units; 0 without a sprite
    glm::vec4 border{0.0f};      ///< left, bottom, right, top in canvas units
    glm::vec4 uvBorder{0.0f};    ///< the same in texture coordinates
    Color32 color{255, 255, 255, 255};
};

void simpleMesh(const ImageMeshInput& in, VertexHelper& vh);
/// Nine quads (eight without the centre); borders wider than the rect shrink in proportion.
void slicedMesh(const ImageMeshInput& in, bool fillCenter, VertexHelper& vh);
/// The sprite's inside repeated at its size from the lower-left corner (cut at the far edges),
/// the borders kept as sliced keeps them and repeated along their edges.
void tiledMesh(const ImageMeshInput& in, bool fillCenter, VertexHelper& vh);
/// Horizontal and vertical fills cut the quad; radial ones are a fan around the origin's point
/// over the part of the turn that `amount` says.
void filledMesh(const ImageMeshInput& in, FillMethod method, int origin, bool clockwise,
                float amount, VertexHelper& vh);

/// `area` shrunk to `aspect` (width / height), placed by `pivot` inside what it had.
[[nodiscard]] Rect fitAspect(const Rect& area, float aspect, glm::vec2 pivot);

}  // namespace engine::detail
