// Internal: gathers consecutive 2D draws that share their state into one draw call.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/host/detail/GpuTypes.h"

namespace engine::detail {

class GpuDevice;

/// Batching: a draw joins the pending batch when its DrawState equals the batch's, with one
/// exception that keeps UI batches long: a draw without a texture (state.texture 0, its vertices
/// marked untextured) joins a batch with a texture, and a batch without one takes the texture of
/// the first textured draw that joins it. Anything else (another texture, material, program,
/// blend or stencil state, a new model or view-projection matrix) sends the batch first. Order is
/// kept: draws are never moved past each other.
///
/// \code
///   Batcher batch(device);
///   batch.setModel(canvasToWorld);
///   batch.add(state, vertices, indices);   // the graphics of a canvas in hierarchy order
///   batch.flush();                         // before anything else draws
/// \endcode
class Batcher {
public:
    explicit Batcher(GpuDevice& device) : device_(device) {}

    /// The matrices of the next draws (sends what is pending when they change).
    void setViewProjection(const glm::mat4& viewProjection);
    void setModel(const glm::mat4& model);
    /// Adds triangles (three indices each into `vertices`); triangles naming a vertex that is
    /// not there are left out.
    void add(const DrawState& state, std::span<const Vertex2D> vertices,
             std::span<const std::uint32_t> indices);
    /// Sends the pending batch as one draw call.
    void flush();

private:
    GpuDevice& device_;
    DrawState state_;
    bool pending_ = false;
    std::vector<Vertex2D> vertices_;
    std::vector<std::uint32_t> indices_;
    glm::mat4 viewProjection_{1.0f};
    glm::mat4 model_{1.0f};
};

}  // namespace engine::detail
