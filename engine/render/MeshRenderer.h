// Draws the mesh of its object's MeshFilter.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

/// A Renderer for the mesh in the MeshFilter on the same object (nothing to draw without one):
/// submesh i is drawn with material i, lit by the scene's lights when its shader is lit
/// ("Standard"), culled when its bounds are out of a camera's view (SceneRenderer.h).
///
/// \code
///   auto rock = engine::SceneObject::create("Rock");
///   rock->addComponent<engine::MeshFilter>()->mesh = engine::MeshShapes::makeSphere();
///   auto& r = *rock->addComponent<engine::MeshRenderer>();
///   auto stone = std::make_shared<engine::Material>(engine::Shader::find("Standard"));
///   stone->setColor(engine::Color::grey);
///   r.setSharedMaterial(stone);
///   r.receiveShadows = false;
/// \endcode
class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
};

}  // namespace engine
