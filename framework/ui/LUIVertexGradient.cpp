/*
 * Recolours a graphic's mesh by vertex height. ModifyMesh pulls the vertices out as a triangle
 * stream, lets ApplyGradient change their colours in place, and rebuilds the mesh from the result.
 */
#include "ui/LUIVertexGradient.h"

#include <algorithm>

#include "engine/assets/ComponentRegistration.h"
#include "engine/ui/VertexHelper.h"

namespace lframe {

ENGINE_COMPONENT(LUIVertexGradient) {
    // Data writes colours as floats; the effect keeps the 8-bit channels it blends.
    type.property(
            "topColor", [](const LUIVertexGradient& g) { return g.topColor.toColor(); },
            [](LUIVertexGradient& g, engine::Color c) {
                g.topColor = engine::Color32::fromColor(c);
            })
        .property(
            "bottomColor", [](const LUIVertexGradient& g) { return g.bottomColor.toColor(); },
            [](LUIVertexGradient& g, engine::Color c) {
                g.bottomColor = engine::Color32::fromColor(c);
            });
}

void LUIVertexGradient::ModifyMesh(engine::VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    std::vector<engine::UIVertex> list;
    vh.uiVertexStream(list);
    ApplyGradient(list, 0, static_cast<int>(list.size()));
    // The old geometry must go before the recoloured stream is added, or the graphic would contain
    // both.
    vh.clear();
    vh.addUIVertexTriangleStream(list);
}

void LUIVertexGradient::ApplyGradient(std::vector<engine::UIVertex>& list, int start,
                                      int end) const {
    if (list.empty()) return;
    const int first = std::max(start, 0);
    const int last = std::min(end, static_cast<int>(list.size()));
    float minY = list[0].position.y;
    float maxY = minY;
    for (int i = first; i < last; ++i) {
        const float y = list[static_cast<std::size_t>(i)].position.y;
        // Both extremes start at the same height, so one vertex can never be a new maximum and a
        // new minimum at once, and the else loses nothing.
        if (y > maxY)
            maxY = y;
        else if (y < minY)
            minY = y;
    }
    const float height = maxY - minY;
    // A second pass is needed because a vertex's blend factor depends on the final minimum and
    // maximum. With heights from 0 to 100, a vertex at 25 gets t = 0.25, a quarter of the way from
    // bottomColor to topColor.
    for (int i = first; i < last; ++i) {
        engine::UIVertex& v = list[static_cast<std::size_t>(i)];
        // One height for every vertex leaves no bottom to fade from: all take the top colour.
        const float t =
            height > 0.0f ? std::clamp((v.position.y - minY) / height, 0.0f, 1.0f) : 1.0f;
        const engine::Color32 c = engine::Color32::lerp(bottomColor, topColor, t);
        // The vertex's previous red, green and blue are replaced, not multiplied, and the alpha of
        // both gradient colours has no effect.
        v.color = {c.r, c.g, c.b, v.color.a};
    }
}

}  // namespace lframe
