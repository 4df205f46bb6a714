// The base of everything drawn: materials, sorting, shadows and per-object values.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/render/AnimationTargets.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Material;

/// How a renderer takes part in shadows. The numbers are the usual engines'.
enum class ShadowCastingMode : int { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

/// A drawn thing on a scene object: a plain data component that the host's renderer reads
/// (engine/host/SceneRenderer.h). MeshRenderer, SkinnedMeshRenderer, ParticleRenderer and
/// SpriteRenderer derive from it. A disabled renderer draws nothing; `shadowCastingMode` and
/// `receiveShadows` say whether a mesh throws and takes the directional light's shadow
/// (ShadowsOnly: it throws one and is not drawn itself).
///
/// Materials: sharedMaterials() are the materials as assets, shared with every other renderer
/// that uses them. materials() gives this renderer's own copies, made the first time it is called
/// (each shared material copied once and put in its place), so changing them changes this object
/// only. Setting shared materials afterwards drops the copies.
///
/// Property block: values (colour, vector, float) that override the materials' for this
/// renderer alone without copying them; the renderer keeps its own copy of the block.
///
/// Animation: clips drive its colour ("color.r" ...) through the property block's "_Color".
///
/// Every live renderer is listed in creation order by allRenderers(), whatever its state; a
/// destroyed one leaves the list at once.
///
/// \code
///   auto& r = *object->addComponent<engine::MeshRenderer>();
///   r.setSharedMaterial(sharedRock);
///   r.sortingOrder = 5;
///   r.shadowCastingMode = engine::ShadowCastingMode::Off;
///   r.materials()[0]->setColor(engine::Color::red);   // this rock only
/// \endcode
class Renderer : public Component, public ColorAnimatable {
public:
    ~Renderer() override;

    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    [[nodiscard]] const std::vector<std::shared_ptr<Material>>& sharedMaterials() const noexcept {
        return materials_;
    }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// The first shared material, or nullptr.
    [[nodiscard]] std::shared_ptr<Material> sharedMaterial() const;
    /// Replaces the first slot (making it when there is none).
    void setSharedMaterial(std::shared_ptr<Material> material);

    /// This renderer's own copies (see above). Empty slots stay empty.
    const std::vector<std::shared_ptr<Material>>& materials();
    /// The first own copy, or nullptr without materials.
    std::shared_ptr<Material> material();
    /// Whether materials() has made this renderer's copies.
    [[nodiscard]] bool hasOwnMaterials() const noexcept { return ownCopies_; }

    void getPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    void setPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    [[nodiscard]] bool hasPropertyBlock() const noexcept { return !block_.isEmpty(); }
    /// The block itself, for drawing.
    [[nodiscard]] const MaterialPropertyBlock& propertyBlock() const noexcept { return block_; }

    /// Copies every setting of `other` except its materials and property block.
    void copySettingsFrom(const Renderer& other);

    [[nodiscard]] Color animatedColor() const override;
    void setAnimatedColor(const Color& color) override;

    [[nodiscard]] static const std::vector<Renderer*>& allRenderers() noexcept;

protected:
    Renderer();
    void onDestroyed() override;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownCopies_ = false;
    MaterialPropertyBlock block_;
};

}  // namespace engine
