// Internal: the renderer's OpenGL device: programs, textures, the vertex stream and the state of
// every draw call. The only place besides the contexts, programs and textures that calls GL.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/host/detail/GpuPrograms.h"
#include "engine/host/detail/GpuTextures.h"
#include "engine/host/detail/GpuTypes.h"
#include "engine/math/Color32.h"

namespace engine::detail {

/// A viewport in picture pixels, GL's way: x, y from the lower-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Draws into the framebuffer that is bound when a frame begins, in the context current when it
/// was made (the renderer keeps one device per context). Depth testing is off for 2D: what is
/// drawn later is on top; 3D passes switch it on for their queues.
class GpuDevice {
public:
    GpuDevice();
    ~GpuDevice();
    GpuDevice(const GpuDevice&) = delete;
    GpuDevice& operator=(const GpuDevice&) = delete;

    /// Binds `framebuffer` and resets the state; the viewport covers all of it.
    void beginFrame(unsigned framebuffer, int width, int height);
    void endFrame();
    /// Where the next draws land (and what clear() clears): `rect`, clipped to the picture.
    void setViewport(const PixelRect& rect);
    /// Clears the viewport: colour (opaque), and depth with stencil.
    void clear(bool color, Color32 value, bool depthAndStencil);
    void setViewProjection(const glm::mat4& viewProjection) { viewProjection_ = viewProjection; }
    void setModel(const glm::mat4& model) { model_ = model; }

    /// One draw call: the triangles (three indices each into `vertices`) with `state`.
    void draw(const DrawState& state, std::span<const Vertex2D> vertices,
              std::span<const std::uint32_t> indices);

    [[nodiscard]] GpuPrograms& programs() noexcept { return programs_; }
    [[nodiscard]] GpuTextures& textures() noexcept { return textures_; }
    [[nodiscard]] std::int64_t drawCalls() const noexcept { return drawCalls_; }
    [[nodiscard]] std::int64_t triangles() const noexcept { return triangles_; }

private:
    void applyBlend(BlendMode blend);
    void applyStencil(const StencilState& stencil);
    void bindUniforms(const DrawState& state, const GpuProgram& program);

    GpuPrograms programs_;
    GpuTextures textures_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ibo_ = 0;
    unsigned white_ = 0;
    int width_ = 0;
    int height_ = 0;
    glm::mat4 viewProjection_{1.0f};
    glm::mat4 model_{1.0f};
    std::int64_t drawCalls_ = 0;
    std::int64_t triangles_ = 0;
    // What GL has now, to skip repeating it.
    const GpuProgram* program_ = nullptr;
    int blend_ = -1;
    StencilState stencil_;
};

}  // namespace engine::detail
