// The mesh a MeshRenderer on the same object draws.
#pragma once

#include <memory>

#include "engine/object/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Holds the mesh of its object; a MeshRenderer beside it draws that mesh with its materials.
/// Without a mesh (or with one without vertices) the renderer draws nothing; nothing is logged.
///
/// \code
///   object->addComponent<engine::MeshFilter>()->mesh = rockMesh;
///   object->addComponent<engine::MeshRenderer>()->setSharedMaterial(rockMaterial);
/// \endcode
class MeshFilter final : public Component {
public:
    /// Shared: every filter handed the same pointer draws the same mesh. The renderer keeps a GPU
    /// copy of it, made again when the mesh's lists are replaced or change size; values edited
    /// in place are not seen: assign new lists (or a new Mesh) to change a drawn mesh.
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
