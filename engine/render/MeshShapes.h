// Simple meshes made in code: a box, a sphere and a flat square, for placeholders, tests and
// ground planes.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

/// Meshes of common shapes, centred on the origin, with normals, tangents and texture
/// coordinates, their faces' fronts outside (clockwise seen from outside, as Mesh.h says). Each
/// call makes a new mesh; share one between renderers by handing the same pointer to each
/// MeshFilter.
///
/// Failure: none; counts below their least are raised to it.
///
/// \code
///   auto ground = engine::SceneObject::create("Ground");
///   ground->transform().setLocalScale({20, 1, 20});
///   ground->addComponent<engine::MeshFilter>()->mesh = engine::MeshShapes::makePlane();
///   ground->addComponent<engine::MeshRenderer>()->setSharedMaterial(grass);
/// \endcode
struct MeshShapes {
    /// A cube of side 1; each face its own four vertices (sharp edges), the texture once per
    /// face. 12 triangles.
    [[nodiscard]] static std::shared_ptr<Mesh> makeBox();
    /// A smooth sphere of radius 0.5: `segments` around (at least 3) and `rings` from pole to
    /// pole (at least 2); 2 × segments × (rings − 1) triangles. The texture wraps once around
    /// (u) and from the bottom pole to the top one (v).
    [[nodiscard]] static std::shared_ptr<Mesh> makeSphere(int segments = 24, int rings = 16);
    /// A square of side 1 in the x-z plane facing up (+y), `cells` × `cells` squares (at least
    /// 1) of two triangles each; the texture once across.
    [[nodiscard]] static std::shared_ptr<Mesh> makePlane(int cells = 1);
};

}  // namespace engine
