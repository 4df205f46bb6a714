// Internal: the renderer's OpenGL device: programs, textures, the vertex stream and the state of
// every draw call. The only place besides the contexts, programs and textures that calls GL.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include <glm/mat3x3.hpp>

#include "engine/host/detail/GpuMeshes.h"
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

struct ObjectLights;

/// What every mesh a camera draws shares: where it looks from, the scene's ambient light and
/// the shadow map.
struct MeshFrame {
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 ambient{0.0f};
    unsigned shadowTexture = 0;  ///< 0: no shadows this pass
    glm::mat4 shadowMatrix{1.0f};
    float shadowNormalOffset = 0.0f;  ///< world units
    float shadowTexel = 0.0f;         ///< a texel of the map in its coordinates
    bool softShadows = false;
};

/// One submesh draw.
struct MeshDraw {
    const GpuMesh* mesh = nullptr;
    SubMesh range;
    glm::mat4 model{1.0f};
    const ObjectLights* lights = nullptr;  ///< null: unlit (shadow casters)
    bool receiveShadows = false;
    std::span<const glm::mat4> joints;  ///< skinned stages: the palette
};

/// Draws into the framebuffer that is bound when a frame begins, in the context current when it
/// was made (the renderer keeps one device per context). 2D draws test no depth outside a world
/// pass: what is drawn later is on top; in a camera's world pass they test it without writing,
/// so meshes hide them. Meshes test and write as their DrawState says.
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
    /// One submesh with a mesh program (state.program of a mesh stage).
    void drawMesh(const DrawState& state, const MeshDraw& draw);
    /// Whether 2D draws test the depth buffer (a camera's pass) or not (the overlay).
    void setWorldPass(bool on) noexcept { worldPass_ = on; }
    void setMeshFrame(const MeshFrame& frame) { meshFrame_ = frame; }
    /// Draws into another framebuffer (a shadow map) until endTarget(); `depthBias` offsets
    /// what is drawn away from the viewer by its slope.
    void beginTarget(unsigned framebuffer, int width, int height, bool depthBias);
    void endTarget();

    [[nodiscard]] GpuPrograms& programs() noexcept { return programs_; }
    [[nodiscard]] GpuTextures& textures() noexcept { return textures_; }
    [[nodiscard]] GpuMeshes& meshes() noexcept { return meshes_; }
    [[nodiscard]] std::int64_t drawCalls() const noexcept { return drawCalls_; }
    [[nodiscard]] std::int64_t triangles() const noexcept { return triangles_; }

private:
    void applyBlend(BlendMode blend);
    void applyStencil(const StencilState& stencil);
    void applyDepth(bool test, bool write);
    void applyCull(CullFaces cull, bool mirrored);
    void useProgram(const GpuProgram& program);
    /// `repeat`: textures repeat past their edges (meshes, whose texture coordinates may run
    /// past 0 and 1 to tile them); else they clamp (UI and sprites, which sample inside rects).
    void bindUniforms(const DrawState& state, const GpuProgram& program, bool repeat);
    void bindSampler(int unit, bool repeat);
    void bindMeshUniforms(const GpuProgram& program, const MeshDraw& draw);

    GpuPrograms programs_;
    GpuTextures textures_;
    GpuMeshes meshes_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ibo_ = 0;
    unsigned white_ = 0;
    unsigned flatNormal_ = 0;
    unsigned noShadow_ = 0;  // a depth texture for passes without a shadow map
    unsigned joints_ = 0;
    unsigned repeatSampler_ = 0;  // bound over a texture's own clamping on a mesh's units
    unsigned framebuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool worldPass_ = false;
    MeshFrame meshFrame_;
    glm::mat4 viewProjection_{1.0f};
    glm::mat4 model_{1.0f};
    std::int64_t drawCalls_ = 0;
    std::int64_t triangles_ = 0;
    static constexpr int kMeshesPerFlush = 128;
    int meshesSinceFlush_ = 0;
    bool inTarget_ = false;
    // What GL has now, to skip repeating it.
    const GpuProgram* program_ = nullptr;
    int blend_ = -1;
    StencilState stencil_;
    int depth_ = -1;  // test | write << 1
    int cull_ = -1;   // cull | mirrored << 2
    unsigned vaoBound_ = 0;
    std::array<bool, kShadowMapUnit> repeating_{};  // the units the repeating sampler is on
};

}  // namespace engine::detail
