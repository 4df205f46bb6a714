// Graphics: the drawn parts of a UI (images, texts), with their meshes and raycast targets.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/MaskClip.h"
#include "engine/ui/RectChangeListener.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIVertex.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class VertexHelper;

/// The base of everything a canvas draws. A graphic fills its rect with a mesh built in its own
/// local space (relative to the rect's pivot); the canvas update rebuilds the meshes of graphics
/// marked dirty, once per frame, after layout: onPopulateMesh() makes the graphic's vertices,
/// then every MeshEffect on the object may rewrite them, and the result is mesh().
///
/// Changes that mark a graphic dirty: its colour, its own properties (each type's setters),
/// its rect's size or pivot, being enabled, a mesh effect switched on or off. A disabled graphic
/// or one on an inactive object is neither rebuilt, drawn nor hit.
///
/// Raycasts: a graphic with `raycastTarget` on is hit where its rect contains the point as its
/// canvas's camera sees it (GraphicRaycaster), unless a canvas group above it does not block
/// raycasts or a raycast filter at or above it refuses the point (RaycastFilter: the masks).
/// Alpha, even 0, does not stop raycasts.
///
/// Masks: maskClip() is how the masks above the graphic cut it (MaskClip.h), refreshed by every
/// canvas update after the meshes.
///
/// `material()` picks the shader the graphic is drawn with (null: "UI/Default"): its "_Color"
/// multiplies the vertex colours, its keywords pick the shader's variant, and graphics with the
/// same material and texture next to each other share a draw call (SceneRenderer.h).
///
/// \code
///   auto& image = *icon->addComponent<engine::Image>();
///   image.setColor({1, 0.5f, 0, 1});
///   image.raycastTarget = false;          // decoration: pointers pass through
///   engine::Canvas::forceUpdateCanvases();
///   const engine::UIMesh& mesh = image.mesh();   // 4 vertices, 6 indices
/// \endcode
class Graphic : public Behaviour, public RectChangeListener {
public:
    using RequiredComponents = engine::RequiredComponents<RectTransform>;

    bool raycastTarget = true;

    [[nodiscard]] Color color() const noexcept { return color_; }
    void setColor(const Color& color);
    /// The tint a renderer multiplies the graphic's vertex colours by, channel by channel (alpha
    /// included), on top of color(): opaque white unless a fade set it. Controls show their
    /// state with it (Selectable's colour tint); changing it rebuilds no mesh.
    [[nodiscard]] Color tintColor() const;
    /// Fades the tint from what it is now to `target` over `duration` seconds of unscaled time
    /// (0 or less: at once); with `useAlpha` false the tint's alpha stays as it is.
    void crossFadeColor(const Color& target, float duration, bool useAlpha = true);
    [[nodiscard]] const std::shared_ptr<Material>& material() const noexcept { return material_; }
    void setMaterial(std::shared_ptr<Material> material);

    [[nodiscard]] RectTransform& rectTransform() const;
    /// The canvas this graphic belongs to, or nullptr.
    [[nodiscard]] Canvas* canvas() const;
    /// The alpha of the canvas groups above, which a drawer multiplies in.
    [[nodiscard]] float inheritedAlpha() const;

    /// Marks the mesh for rebuilding in the next canvas update.
    void setVerticesDirty();
    /// Marks the layout that this graphic's preferred size feeds for rebuilding.
    void setLayoutDirty();
    void setAllDirty();
    [[nodiscard]] bool isVerticesDirty() const noexcept { return verticesDirty_; }

    /// Rebuilds the mesh now (the canvas update calls it for dirty graphics).
    void rebuild();
    /// The last rebuilt mesh.
    [[nodiscard]] const UIMesh& mesh() const noexcept { return mesh_; }
    /// The bounds of mesh()'s vertices in the graphic's local space (a zero rect for no mesh).
    [[nodiscard]] const Rect& meshBounds() const noexcept { return meshBounds_; }

    /// How the masks above cut this graphic, as the last canvas update found it; the default
    /// value (nothing cut) when no mask is above it or no canvas update ran since it was masked.
    [[nodiscard]] const MaskClip& maskClip() const noexcept;
    /// For the canvas update's mask pass.
    void setMaskClip(const MaskClip& clip, std::uint64_t pass) noexcept {
        clip_ = clip;
        clipPass_ = pass;
    }

    /// Whether the point counts as a hit once it is inside the rect: false when a canvas group
    /// that applies does not block raycasts. Types with partly transparent shapes may refine it.
    [[nodiscard]] virtual bool raycast(glm::vec2 screenPoint, const Camera* eventCamera) const;

    /// For the canvas update: forgets that the graphic is queued for a rebuild.
    void leaveRebuildQueue() noexcept { queued_ = false; }

protected:
    Graphic() = default;
    /// Fills `vh` with this graphic's vertices; the base fills the rect with one quad in the
    /// graphic's colour.
    virtual void onPopulateMesh(VertexHelper& vh);
    void onEnabled() override;
    void onDisabled() override;
    void onTransformParentChanged() override;
    void onRectTransformDimensionsChange() override;

private:
    Color color_ = Color::white;
    // The tint's fade: from, to, when it began (unscaled seconds), how long it takes.
    Color tintFrom_ = Color::white;
    Color tintTo_ = Color::white;
    double tintStart_ = 0.0;
    float tintDuration_ = 0.0f;
    std::shared_ptr<Material> material_;
    UIMesh mesh_;
    Rect meshBounds_;
    MaskClip clip_;
    std::uint64_t clipPass_ = 0;
    bool verticesDirty_ = true;
    bool queued_ = false;
};

}  // namespace engine
