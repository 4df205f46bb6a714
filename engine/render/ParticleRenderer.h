// Draws the particles of the ParticleSystem on its object.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

/// How each particle is drawn. The numbers are the usual engines'.
enum class ParticleRenderMode : int {
    Billboard = 0,
    Stretch = 1,
    HorizontalBillboard = 2,
    VerticalBillboard = 3,
    Mesh = 4
};

/// The Renderer of a ParticleSystem on the same object: its materials, sorting and shadow
/// settings apply to the particles: the host's renderer draws each particle as a quad facing the
/// camera with the first material's shader (blend mode included: "Particles/Additive" adds) and
/// main texture (a soft round spot without one). Render modes other than Billboard are kept but
/// not drawn differently yet, nor is `mesh`.
///
/// \code
///   auto& r = *sparks->addComponent<engine::ParticleRenderer>();
///   auto unlit = engine::Shader::find("Particles/Standard Unlit");
///   r.setSharedMaterial(std::make_shared<engine::Material>(unlit));
///   r.renderMode = engine::ParticleRenderMode::Stretch;
/// \endcode
class ParticleRenderer final : public Renderer {
public:
    ParticleRenderer() { shadowCastingMode = ShadowCastingMode::Off; }

    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    std::shared_ptr<Mesh> mesh;  ///< for ParticleRenderMode::Mesh
    /// Largest and smallest size on screen, as fractions of the view height.
    float minParticleSize = 0.0f;
    float maxParticleSize = 0.5f;
};

}  // namespace engine
