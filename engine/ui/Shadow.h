// Shadows: a mesh effect that draws a graphic's copy, offset and in one colour, behind it.
#pragma once

#include <cstddef>

#include <glm/vec2.hpp>

#include "engine/math/Color.h"
#include "engine/ui/MeshEffect.h"

namespace engine {

/// A drop shadow for a text (or any graphic): each rebuild puts a copy of the graphic's mesh,
/// moved by `effectDistance` (canvas units, x right, y up) and coloured `effectColor`, before
/// the graphic's own vertices, so the copy is drawn first, underneath. With `useGraphicAlpha`
/// (the default) each copied vertex's alpha is the effect colour's times the vertex's own, so
/// the shadow fades with the text's colour. The copies keep the mesh's layout (whole quads in
/// the same order), so a label's glyphs keep their shapes in the shadow. The distance is clamped
/// to ±600 units per axis. Off (disabled or inactive), the effect leaves the mesh alone.
///
/// \code
///   auto& shadow = *title->addComponent<engine::Shadow>();
///   shadow.setEffectDistance({2, -2});
///   shadow.setEffectColor({0, 0, 0, 0.8f});
/// \endcode
class Shadow : public MeshEffect {
public:
    Shadow() = default;

    [[nodiscard]] Color effectColor() const noexcept { return color_; }
    void setEffectColor(const Color& color);
    [[nodiscard]] glm::vec2 effectDistance() const noexcept { return distance_; }
    void setEffectDistance(glm::vec2 distance);
    [[nodiscard]] bool useGraphicAlpha() const noexcept { return useGraphicAlpha_; }
    void setUseGraphicAlpha(bool use);

    void modifyMesh(VertexHelper& vh) override;

protected:
    /// Puts the copies at `offsets` (in that order, all before the original) into `vh`.
    void addCopies(VertexHelper& vh, const glm::vec2* offsets, std::size_t count) const;

private:
    void changed();

    Color color_{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 distance_{1.0f, -1.0f};
    bool useGraphicAlpha_ = true;
};

}  // namespace engine
