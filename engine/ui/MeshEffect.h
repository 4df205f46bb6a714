// Mesh effects: components that rewrite a UI graphic's vertices whenever it rebuilds.
#pragma once

#include "engine/object/Behaviour.h"

namespace engine {

class Graphic;
class VertexHelper;

/// The base of mesh effects (gradients, shadows, outlines). Each rebuild of a graphic calls
/// modifyMesh() of every mesh effect on the graphic's object, in the order they were added,
/// enabled or not: an effect that should do nothing while off checks isActiveAndEnabled()
/// itself. Switching an effect on or off, or destroying it, rebuilds the graphic.
///
/// \code
///   class Fade : public engine::MeshEffect {
///   public:
///       void modifyMesh(engine::VertexHelper& vh) override {
///           if (!isActiveAndEnabled()) return;
///           for (std::size_t i = 0; i < vh.currentVertCount(); ++i) {
///               engine::UIVertex v = vh.vertex(i);
///               v.color.a /= 2;
///               vh.setUIVertex(v, i);
///           }
///       }
///   };
/// \endcode
class MeshEffect : public Behaviour {
public:
    /// Rewrites the graphic's vertices and triangles in `vh`, as onPopulateMesh() and the
    /// effects before this one left them.
    virtual void modifyMesh(VertexHelper& vh) = 0;
    /// The graphic on this effect's object, or nullptr.
    [[nodiscard]] Graphic* graphic() const;

protected:
    /// Each marks the graphic's mesh for rebuilding.
    /// @{
    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;
    /// @}

private:
    void rebuildGraphic() const;
};

}  // namespace engine
