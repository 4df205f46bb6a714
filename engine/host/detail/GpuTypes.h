// Internal: what the renderer hands the GPU for 2D drawing (UI, sprites, particles, video): the
// vertex format and the state a draw runs with. No GL header is included here.
#pragma once

#include <cstdint>
#include <limits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/Color32.h"
#include "engine/render/Shader.h"

namespace engine {
class Material;
class MaterialPropertyBlock;
}  // namespace engine

namespace engine::detail {

/// No clipping: the clip rect of every vertex that is not clipped.
inline constexpr glm::vec4 kNoClip{
    -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
    std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};

/// One vertex of 2D drawing. `position` is in the space of the draw's model matrix (a canvas's
/// own space, or the world); `clip` (xmin, ymin, xmax, ymax) in the same space is where the
/// vertex's triangles may draw (kNoClip: anywhere), so graphics clipped by different rects still
/// go in one draw call; `textured` 0 draws the texel as white (a graphic without a texture in a
/// batch of one that has it).
struct Vertex2D {
    glm::vec3 position{0.0f};
    Color32 color{255, 255, 255, 255};
    glm::vec2 uv{0.0f};
    glm::vec4 clip = kNoClip;
    float textured = 1.0f;
};

enum class StencilCompare : std::uint8_t {
    Always,
    Never,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual
};
enum class StencilOp : std::uint8_t { Keep, Zero, Replace, Increment, Decrement, Invert };

/// The stencil test and write of a draw: what a sprite mask sets (writing its shape into the
/// stencil buffer, colour off) and what the graphics under it test (Equal to the mask's level).
/// The stencil buffer is cleared to 0 with the depth buffer (per camera, by its clear flags, and
/// before the overlay canvases).
struct StencilState {
    bool enabled = false;
    StencilCompare compare = StencilCompare::Always;
    std::uint8_t reference = 0;
    std::uint8_t readMask = 0xff;
    std::uint8_t writeMask = 0xff;
    StencilOp pass = StencilOp::Keep;
    StencilOp fail = StencilOp::Keep;
    bool writeColor = true;

    friend bool operator==(const StencilState&, const StencilState&) = default;
};

/// A program the device built (opaque outside the device).
struct GpuProgram;

/// Which faces a draw leaves out. The numbers are the lit shader's "_Cull".
enum class CullFaces : std::uint8_t { None = 0, Front = 1, Back = 2 };

/// Everything but the vertices that one draw call runs with. Draws whose states are equal (and
/// whose model matrix is the same) may share a draw call: that is the batching rule.
struct DrawState {
    const GpuProgram* program = nullptr;
    /// The main texture (_MainTex), a GL texture name; 0: a white texel.
    unsigned texture = 0;
    /// Where the uniforms come from: the property block over the material over the shader's
    /// defaults.
    const Material* material = nullptr;
    const MaterialPropertyBlock* block = nullptr;
    BlendMode blend = BlendMode::Alpha;
    StencilState stencil;
    /// Meshes: the depth test and write of their queue, the faces left out, and whether the
    /// model matrix mirrors (which turns fronts into backs). 2D draws keep these off: in a
    /// camera's pass the device tests their depth without writing it (GpuDevice::setWorldPass).
    bool depthTest = false;
    bool depthWrite = false;
    CullFaces cull = CullFaces::None;
    bool mirrored = false;

    friend bool operator==(const DrawState&, const DrawState&) = default;
};

}  // namespace engine::detail
