/*
 * Gathers 2D triangles in CPU arrays and hands them to the device as one draw. add() appends to
 * the pending batch, or flushes it first when the states cannot join. A changed matrix flushes
 * too, since a batch has one state and one pair of matrices.
 */
#include "engine/host/detail/Batcher.h"

#include "engine/host/detail/GpuDevice.h"

namespace engine::detail {
namespace {

// With batch texture 5, a draw with texture 0 or 5 joins if the rest is equal; one with 7 does
// not.
bool joins(const DrawState& batch, const DrawState& draw) {
    if (draw.texture == batch.texture || draw.texture == 0 || batch.texture == 0) {
        DrawState a = batch;
        DrawState b = draw;
        a.texture = b.texture = 0;
        return a == b;
    }
    return false;
}

}  // namespace

void Batcher::setViewProjection(const glm::mat4& viewProjection) {
    if (viewProjection == viewProjection_) return;
    flush();
    viewProjection_ = viewProjection;
    device_.setViewProjection(viewProjection);
}

void Batcher::setModel(const glm::mat4& model) {
    if (model == model_) return;
    // model_ must still hold the old matrix here, because flush() sends it.
    flush();
    model_ = model;
}

void Batcher::add(const DrawState& state, std::span<const Vertex2D> vertices,
                  std::span<const std::uint32_t> indices) {
    if (state.program == nullptr || vertices.empty() || indices.size() < 3) return;
    if (pending_ && !joins(state_, state)) flush();
    if (!pending_) {
        state_ = state;
        pending_ = true;
    } else if (state_.texture == 0) {
        state_.texture = state.texture;
    }
    // Indices are rebased: with 4 vertices already held, {0, 1, 2} becomes {4, 5, 6}.
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    const std::size_t whole = indices.size() - indices.size() % 3;
    for (std::size_t i = 0; i < whole; i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size())
            continue;
        indices_.insert(indices_.end(),
                        {first + indices[i], first + indices[i + 1], first + indices[i + 2]});
    }
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    if (state.texture == 0)
        for (std::size_t i = first; i < vertices_.size(); ++i) vertices_[i].textured = 0.0f;
}

void Batcher::flush() {
    if (!pending_) return;
    pending_ = false;
    device_.setViewProjection(viewProjection_);
    // drawMesh() overwrites the device's model matrix, so it is set again for each batch.
    device_.setModel(model_);
    device_.draw(state_, vertices_, indices_);
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine::detail
