// The mesh a MeshRenderer on the same object draws.
#pragma once

#include <memory>

#include "engine/object/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Holds the mesh of its object; a MeshRenderer beside it draws that mesh with its materials.
///
/// \code
///   object->addComponent<engine::MeshFilter>()->mesh = rockMesh;
///   object->addComponent<engine::MeshRenderer>()->setSharedMaterial(rockMaterial);
/// \endcode
class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
