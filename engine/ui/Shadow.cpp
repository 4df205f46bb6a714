/*
 * Draws a graphic's mesh a second time, shifted and in one colour, beneath the original. The
 * setters mark the graphic's vertices dirty only on a real change. When the mesh next passes
 * through modifyMesh(), addCopies() rebuilds it from the stored colour and distance.
 */
#include "engine/ui/Shadow.h"

#include <algorithm>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/VertexHelper.h"

namespace engine {
namespace {

constexpr float kMaxDistance = 600.0f;

}  // namespace

void Shadow::changed() {
    if (Graphic* g = graphic()) g->setVerticesDirty();
}

void Shadow::setEffectColor(const Color& color) {
    if (color_ == color) return;
    color_ = color;
    changed();
}

void Shadow::setEffectDistance(glm::vec2 distance) {
    distance = glm::clamp(distance, glm::vec2(-kMaxDistance), glm::vec2(kMaxDistance));
    if (distance_ == distance) return;
    distance_ = distance;
    changed();
}

void Shadow::setUseGraphicAlpha(bool use) {
    if (useGraphicAlpha_ == use) return;
    useGraphicAlpha_ = use;
    changed();
}

void Shadow::addCopies(VertexHelper& vh, const glm::vec2* offsets, std::size_t count) const {
    // Copied by value, since clear() empties the helper before these lists are added back.
    const std::vector<UIVertex> vertices = vh.vertices();
    const std::vector<std::uint32_t> indices = vh.indices();
    vh.clear();
    const Color32 tint = Color32::fromColor(color_);
    // The extra pass, k == count, adds the original last and unchanged. With 4 vertices and one
    // offset, the shadow's triangles use vertices 0 to 3 and the original's 4 to 7.
    for (std::size_t k = 0; k <= count; ++k) {
        const bool original = k == count;
        const auto base = static_cast<std::uint32_t>(k * vertices.size());
        for (UIVertex v : vertices) {
            if (!original) {
                v.position.x += offsets[k].x;
                v.position.y += offsets[k].y;
                // Adding 127 rounds to nearest: alphas 128 and 128 give 16511 / 255 = 64.
                const std::uint8_t alpha =
                    useGraphicAlpha_ ? static_cast<std::uint8_t>((tint.a * v.color.a + 127) / 255)
                                     : tint.a;
                v.color = Color32{tint.r, tint.g, tint.b, alpha};
            }
            vh.addVert(v);
        }
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            vh.addTriangle(base + indices[i], base + indices[i + 1], base + indices[i + 2]);
    }
}

void Shadow::modifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    addCopies(vh, &distance_, 1);
}

}  // namespace engine
