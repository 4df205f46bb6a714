// LUIVertexGradient: a vertical two-colour gradient over a UI graphic.
#pragma once

#include <vector>

#include "engine/math/Color32.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/UIVertex.h"

namespace lframe {

/// Tints its object's graphic from `bottomColor` at its lowest vertex to `topColor` at its
/// highest, by height; each vertex keeps its own alpha. While the effect is off the mesh is left
/// alone. A graphic whose vertices all share one height takes `topColor` everywhere.
///
/// \code
///   auto& fade = *panel->addComponent<lframe::LUIVertexGradient>();   // beside its Image
///   fade.topColor = {255, 220, 120, 255};
///   fade.bottomColor = {160, 60, 0, 255};
/// \endcode
class LUIVertexGradient : public engine::MeshEffect {
public:
    engine::Color32 topColor{255, 255, 255, 255};
    engine::Color32 bottomColor{0, 0, 0, 255};

    /// Recolours the graphic's vertices (as a triangle list) when the effect is active.
    void ModifyMesh(engine::VertexHelper& vh);
    /// Recolours `list[start]` to `list[end − 1]`, by their heights within that range (vertex
    /// 0's height counts too). An empty list is left alone; the range is clipped to the list.
    void ApplyGradient(std::vector<engine::UIVertex>& list, int start, int end) const;

    void modifyMesh(engine::VertexHelper& vh) override { ModifyMesh(vh); }
};

}  // namespace lframe
