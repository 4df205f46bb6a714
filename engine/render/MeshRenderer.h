// Draws the mesh of its object's MeshFilter.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

/// A Renderer for the mesh in the MeshFilter on the same object (nothing to draw without one).
class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
};

}  // namespace engine
