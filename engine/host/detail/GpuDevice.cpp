/*
 * Turns draw states, vertices and meshes into OpenGL calls on the current context. beginFrame()
 * puts GL into a known state and resets the cached copies of it; the apply functions then compare
 * with those copies and skip calls that would change nothing, so GL state changed elsewhere during
 * a frame must be matched in the cache. draw() streams 2D triangles through one shared vertex
 * array, while drawMesh() draws from a mesh's own. Both select the program first, then set fixed
 * state, then uniforms, since uniforms go to the program in use. beginTarget() and endTarget()
 * bracket drawing into another framebuffer within the frame.
 */
#include "engine/host/detail/GpuDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/assets/Texture.h"
#include "engine/host/detail/LightSelection.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine::detail {
namespace {

// Always leaves the switch, so a value outside the enum also gives GL_ALWAYS.
GLenum compareOf(StencilCompare c) {
    switch (c) {
        case StencilCompare::Never: return GL_NEVER;
        case StencilCompare::Equal: return GL_EQUAL;
        case StencilCompare::NotEqual: return GL_NOTEQUAL;
        case StencilCompare::Less: return GL_LESS;
        case StencilCompare::LessEqual: return GL_LEQUAL;
        case StencilCompare::Greater: return GL_GREATER;
        case StencilCompare::GreaterEqual: return GL_GEQUAL;
        case StencilCompare::Always: break;
    }
    return GL_ALWAYS;
}

// GL_INCR and GL_DECR stop at the ends of the range: with 8 stencil bits, 255 stays 255 and 0
// stays 0. A value outside the enum gives GL_KEEP.
GLenum opOf(StencilOp op) {
    switch (op) {
        case StencilOp::Zero: return GL_ZERO;
        case StencilOp::Replace: return GL_REPLACE;
        case StencilOp::Increment: return GL_INCR;
        case StencilOp::Decrement: return GL_DECR;
        case StencilOp::Invert: return GL_INVERT;
        case StencilOp::Keep: break;
    }
    return GL_KEEP;
}

/// The uniform's value: the property block, then the material (its own, then its shader's
/// default), then white for colours a material lacks and zero for the rest.
glm::vec4 valueOf(const std::string& name, const DrawState& state) {
    if (state.block != nullptr)
        if (const auto* e = state.block->values().find(name)) return e->value;
    if (state.material != nullptr && state.material->hasProperty(name))
        return state.material->propertyValue(name);
    if (name == "_Color") return glm::vec4(1.0f);
    // Scale 1 and offset 0 leave texture coordinates as they are; the zero fallback below would
    // collapse them to one point.
    if (name == "_MainTex_ST") return {1.0f, 1.0f, 0.0f, 0.0f};
    return glm::vec4(0.0f);
}

// Makes a 1×1 opaque texture that stands in where a draw has none, so shaders can sample without a
// special case. It stays bound to the active unit, and the caller owns the name.
unsigned texel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const std::uint8_t rgba[4] = {r, g, b, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The default minifying filter wants mipmaps, without which this texture would be incomplete
    // and read as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

}  // namespace

// Needs a current context. Each attribute pointer records the array buffer bound at that moment,
// and the vertex array also remembers its index buffer, so the bindings come before the pointers.
// The locations 0 to 4 have to agree with the shaders' inputs.
GpuDevice::GpuDevice() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    // Colour bytes are normalised: 255 arrives in the shader as 1.0 and 0 as 0.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex2D, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex2D, clip)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex2D, textured)));

    white_ = texel(255, 255, 255);
    // A normal map without a texture leaves the normal as it is: (0, 0, 1) in tangent space.
    flatNormal_ = texel(128, 128, 255);
    glGenTextures(1, &noShadow_);
    glBindTexture(GL_TEXTURE_2D, noShadow_);
    // Depth 1 is the farthest, so under GL's default comparison (less or equal) a lookup in this
    // texture counts as lit.
    const float far = 1.0f;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 &far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);

    // A sampler object overrides the filter and wrap settings of the texture on its unit, so one
    // texture can repeat on meshes and keep its own settings in 2D draws.
    glGenSamplers(1, &repeatSampler_);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);

    glGenBuffers(1, &joints_);
    glBindBuffer(GL_UNIFORM_BUFFER, joints_);
    // Sized for the largest palette, so the buffer covers the whole block even when a mesh has
    // fewer joints.
    glBufferData(GL_UNIFORM_BUFFER,
                 static_cast<GLsizeiptr>(SkinnedMeshRenderer::kMaxBones * sizeof(glm::mat4)),
                 nullptr, GL_STREAM_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, kJointPaletteBinding, joints_);
}

// The context these objects were made in must be current.
GpuDevice::~GpuDevice() {
    glDeleteSamplers(1, &repeatSampler_);
    glDeleteBuffers(1, &joints_);
    glDeleteTextures(1, &flatNormal_);
    glDeleteTextures(1, &noShadow_);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
}

// Call before other drawing in the frame. Real GL state and the cached members are set together
// here; a cached value that disagreed with GL would make a later apply call skip a change it
// needs.
void GpuDevice::beginFrame(unsigned framebuffer, int width, int height) {
    framebuffer_ = framebuffer;
    width_ = width;
    height_ = height;
    drawCalls_ = 0;
    triangles_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glBindVertexArray(vao_);
    vaoBound_ = vao_;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The encoding of applyDepth(): bit 0 is the test, bit 1 the write. 2 means no test with
    // writes on, as set just above.
    depth_ = 2;
    cull_ = 0;
    worldPass_ = false;
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xff);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Stays on for the whole frame; setViewport() and beginTarget() move the rectangle.
    glEnable(GL_SCISSOR_TEST);
    program_ = nullptr;
    // Matches no blend mode, so the first draw sets blending whatever the last frame left; the
    // null program above does the same for glUseProgram.
    blend_ = -1;
    stencil_ = {};
    meshesSinceFlush_ = 0;
    // Covers the units bindUniforms() hands out; the shadow map's unit never gets a sampler from
    // it.
    for (int unit = 0; unit < kShadowMapUnit; ++unit) glBindSampler(unit, 0);
    repeating_.fill(false);
    setViewport({0, 0, width, height});
}

void GpuDevice::endFrame() {
    textures_.endFrame();
    meshes_.endFrame();
}

// Leaves framebuffer_, width_ and height_ alone, so endTarget() can return to the frame's picture.
void GpuDevice::beginTarget(unsigned framebuffer, int width, int height, bool depthBias) {
    inTarget_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    if (depthBias) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes depths away from the viewer by twice the triangle's depth slope plus four of the
        // smallest depth steps, so a surface later compared with its own stored depth does not
        // shade itself.
        glPolygonOffset(2.0f, 4.0f);
    }
}

void GpuDevice::endTarget() {
    inTarget_ = false;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The viewport returns to the whole picture, not to the part that was set before
    // beginTarget(); a caller drawing into a part has to set it again.
    setViewport({0, 0, width_, height_});
}

// In a picture 800 wide, a rect at x -100 with width 300 gets a viewport from -100 to 200 and a
// scissor from 0 to 200. A rect wholly outside gets an empty scissor, so nothing is drawn or
// cleared.
void GpuDevice::setViewport(const PixelRect& r) {
    const int x0 = std::clamp(r.x, 0, width_);
    const int y0 = std::clamp(r.y, 0, height_);
    const int x1 = std::clamp(r.x + r.width, 0, width_);
    const int y1 = std::clamp(r.y + r.height, 0, height_);
    // The viewport maps the projection onto the whole rect (even past the picture); the scissor
    // keeps drawing and clearing inside the picture's part of it.
    glViewport(r.x, r.y, std::max(r.width, 0), std::max(r.height, 0));
    glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

// Clears only inside the current scissor rectangle. glClear also obeys the write masks, so they
// are opened first.
void GpuDevice::clear(bool color, Color32 value, bool depthAndStencil) {
    GLbitfield bits = 0;
    if (color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Alpha is cleared to 1 whatever value.a holds.
        glClearColor(value.r / 255.0f, value.g / 255.0f, value.b / 255.0f, 1.0f);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depthAndStencil) {
        glDepthMask(GL_TRUE);
        glStencilMask(0xff);
        glClearDepth(1.0);
        // The depth mask was changed behind applyDepth(), so its cache is made to match nothing
        // and the next call sets both parts again.
        depth_ = -1;
        glClearStencil(0);
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (bits != 0) glClear(bits);
    stencil_ = {};
    glDisable(GL_STENCIL_TEST);
}

void GpuDevice::applyBlend(BlendMode blend) {
    if (blend_ == static_cast<int>(blend)) return;
    blend_ = static_cast<int>(blend);
    switch (blend) {
        case BlendMode::Opaque: glDisable(GL_BLEND); break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that an opaque picture stays opaque: source alpha 0.5
            // over 1 gives 0.5 + 1 × (1 - 0.5) = 1.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds colour weighted by the source's alpha and leaves the alpha already in the
            // picture unchanged.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

// Testing without writing gives 1, testing and writing 3. GL writes no depth while the test is
// off, even with the mask open.
void GpuDevice::applyDepth(bool test, bool write) {
    const int want = (test ? 1 : 0) | (write ? 2 : 0);
    if (want == depth_) return;
    depth_ = want;
    if (test) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void GpuDevice::applyCull(CullFaces cull, bool mirrored) {
    // Bit 2 carries the mirroring, so the same cull mode with the other winding counts as a
    // change.
    const int want = static_cast<int>(cull) | (mirrored ? 4 : 0);
    if (want == cull_) return;
    cull_ = want;
    if (cull == CullFaces::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == CullFaces::Front ? GL_FRONT : GL_BACK);
    }
    // Fronts run clockwise on the picture; a mirroring model matrix turns them round.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
}

void GpuDevice::useProgram(const GpuProgram& program) {
    // Programs are told apart by address, so a GpuProgram must stay where it is while it is the
    // one in use.
    if (program_ == &program) return;
    glUseProgram(program.id);
    program_ = &program;
}

void GpuDevice::applyStencil(const StencilState& s) {
    if (s == stencil_) return;
    stencil_ = s;
    if (!s.enabled) {
        glDisable(GL_STENCIL_TEST);
        // A batch that wrote only stencil may have closed the colour mask; draws without stencil
        // need it open.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(compareOf(s.compare), s.reference, s.readMask);
    // The middle operation is for pixels that pass the stencil test but fail the depth test: they
    // leave the stencil as it is.
    glStencilOp(opOf(s.fail), GL_KEEP, opOf(s.pass));
    glStencilMask(s.writeMask);
    const GLboolean c = s.writeColor ? GL_TRUE : GL_FALSE;
    glColorMask(c, c, c, c);
}

void GpuDevice::bindSampler(int unit, bool repeat) {
    auto& bound = repeating_[static_cast<std::size_t>(unit)];
    if (bound == repeat) return;
    // Sampler 0 means none: the texture's own filter and wrap settings apply again.
    glBindSampler(static_cast<GLuint>(unit), repeat ? repeatSampler_ : 0);
    bound = repeat;
}

// The program must already be in use. A location below 0 means the program lacks that uniform.
// Unit 0 holds the main texture, and the material's other textures take units from 1 up in the
// order of p.uniforms, stopping before the shadow map's unit.
void GpuDevice::bindUniforms(const DrawState& state, const GpuProgram& p, bool repeat) {
    if (p.viewProjection >= 0)
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    if (p.model >= 0) glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, state.texture != 0 ? state.texture : white_);
    bindSampler(0, repeat);
    if (p.mainTexture >= 0) glUniform1i(p.mainTexture, 0);
    GLint unit = 1;
    for (const GpuProgram::Uniform& u : p.uniforms) {
        if (u.sampler) {
            if (unit >= kShadowMapUnit) continue;  // more textures than units: left white
            bindSampler(unit, repeat);
            // The unit first: a texture's first use uploads it, binding it to the active unit.
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            unsigned id = 0;
            if (state.material != nullptr)
                if (const Texture* t = state.material->getTexture(u.name).get())
                    id = textures_.texture(*t);
            // Falls back by kind: white leaves a multiplied colour unchanged, while a normal map
            // needs the flat normal.
            glBindTexture(GL_TEXTURE_2D, id != 0 ? id : (u.normalMap ? flatNormal_ : white_));
            glUniform1i(u.location, unit++);
            continue;
        }
        const glm::vec4 v = valueOf(u.name, state);
        switch (u.components) {
            case 1: glUniform1f(u.location, v.x); break;
            case 2: glUniform2f(u.location, v.x, v.y); break;
            case 3: glUniform3f(u.location, v.x, v.y, v.z); break;
            default: glUniform4f(u.location, v.x, v.y, v.z, v.w); break;
        }
    }
    // Code that binds textures without choosing a unit relies on unit 0 being active.
    if (unit > 1) glActiveTexture(GL_TEXTURE0);
}

// Draws one batch in a single call. A list shorter than a triangle is skipped, and indices left
// over after the last whole triangle are not drawn.
void GpuDevice::draw(const DrawState& state, std::span<const Vertex2D> vertices,
                     std::span<const std::uint32_t> indices) {
    if (state.program == nullptr || vertices.empty() || indices.size() < 3) return;
    useProgram(*state.program);
    // The vertex array has to be bound before the index upload below, because the index buffer
    // binding belongs to it; a mesh's array left bound would have its own indices replaced.
    if (vaoBound_ != vao_) {
        glBindVertexArray(vao_);
        vaoBound_ = vao_;
    }
    // The array buffer binding is not part of the vertex array, so it is set separately for the
    // upload.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    applyBlend(state.blend);
    applyStencil(state.stencil);
    // 2D draws test against the scene's depth only in the world pass and never write depth, so
    // they do not hide one another.
    applyDepth(worldPass_, false);
    applyCull(CullFaces::None, false);
    bindUniforms(state, *state.program, false);
    // Replacing the whole store lets the driver give fresh memory instead of waiting for an
    // earlier draw that still reads the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()),
                 indices.data(), GL_STREAM_DRAW);
    const auto count = static_cast<GLsizei>(indices.size() - indices.size() % 3);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    triangles_ += count / 3;
}

}  // namespace engine::detail

namespace engine::detail {

// Sets what meshes need beyond bindUniforms(). Uniform values stay with the program between draws,
// so counts and switches are written even when they are zero; otherwise an object would inherit
// the last one's lights, shadows or joints.
void GpuDevice::bindMeshUniforms(const GpuProgram& p, const MeshDraw& draw) {
    const MeshUniformLocations& u = p.mesh;
    if (u.normalMatrix >= 0) {
        // The inverse transpose keeps normals perpendicular under uneven scale: a model stretched
        // 2 times in x scales the normal's x by 0.5. The model's upper 3×3 must be invertible.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(draw.model)));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    }
    if (u.cameraPosition >= 0)
        glUniform3fv(u.cameraPosition, 1, glm::value_ptr(meshFrame_.cameraPosition));
    if (u.ambient >= 0) glUniform3fv(u.ambient, 1, glm::value_ptr(meshFrame_.ambient));
    const ObjectLights* lights = draw.lights;
    const int count = lights != nullptr ? lights->count : 0;
    if (u.lightCount >= 0) glUniform1i(u.lightCount, count);
    if (count > 0) {
        if (u.lightPosition >= 0)
            glUniform4fv(u.lightPosition, count, glm::value_ptr(lights->position[0]));
        if (u.lightColor >= 0) glUniform4fv(u.lightColor, count, glm::value_ptr(lights->color[0]));
        if (u.lightSpot >= 0) glUniform4fv(u.lightSpot, count, glm::value_ptr(lights->spot[0]));
        if (u.lightFalloff >= 0)
            glUniform4fv(u.lightFalloff, count, glm::value_ptr(lights->falloff[0]));
    }
    // The object must accept shadows and the frame must have a shadow map; either one missing
    // switches the lookup off through shadowParams.
    const bool shadowed = draw.receiveShadows && meshFrame_.shadowTexture != 0;
    if (u.shadowMap >= 0) {
        glActiveTexture(GL_TEXTURE0 + kShadowMapUnit);
        // Without shadows the sampler still wants a depth texture; it is never read then.
        glBindTexture(GL_TEXTURE_2D,
                      meshFrame_.shadowTexture != 0 ? meshFrame_.shadowTexture : noShadow_);
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(u.shadowMap, kShadowMapUnit);
    }
    if (u.shadowMatrix >= 0)
        glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(meshFrame_.shadowMatrix));
    if (u.shadowParams >= 0)
        glUniform4f(u.shadowParams, shadowed ? 1.0f : 0.0f, meshFrame_.shadowNormalOffset,
                    meshFrame_.shadowTexel, meshFrame_.softShadows ? 1.0f : 0.0f);
    if (u.jointCount >= 0) {
        // Joints past kMaxBones are dropped, which keeps the upload below inside the buffer.
        const std::size_t n = std::min(draw.joints.size(), SkinnedMeshRenderer::kMaxBones);
        glUniform1i(u.jointCount, static_cast<GLint>(n));
        if (n > 0) {
            glBindBuffer(GL_UNIFORM_BUFFER, joints_);
            // A fresh store each time: the draw before may still be reading the last one.
            glBufferData(
                GL_UNIFORM_BUFFER,
                static_cast<GLsizeiptr>(SkinnedMeshRenderer::kMaxBones * sizeof(glm::mat4)),
                nullptr, GL_STREAM_DRAW);
            glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(glm::mat4)),
                            draw.joints.data());
        }
    }
}

// Draws one index range of a mesh whose data is already on the GPU. The device's model matrix is
// replaced and stays so, which is why Batcher::flush() sets its own again.
void GpuDevice::drawMesh(const DrawState& state, const MeshDraw& draw) {
    if (state.program == nullptr || draw.mesh == nullptr || draw.range.indexCount < 3) return;
    useProgram(*state.program);
    if (vaoBound_ != draw.mesh->vao) {
        glBindVertexArray(draw.mesh->vao);
        vaoBound_ = draw.mesh->vao;
    }
    applyBlend(state.blend);
    applyStencil(state.stencil);
    applyDepth(state.depthTest, state.depthWrite);
    applyCull(state.cull, state.mirrored);
    model_ = draw.model;
    // Meshes sample their material's textures with the repeating sampler, unlike the 2D draws.
    bindUniforms(state, *state.program, true);
    bindMeshUniforms(*state.program, draw);
    const auto count = static_cast<GLsizei>(draw.range.indexCount - draw.range.indexCount % 3);
    // The last argument is a byte offset into the mesh's index buffer: indexStart 6 gives 6 × 4 =
    // 24.
    glDrawElements(
        GL_TRIANGLES, count, GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(std::size_t{draw.range.indexStart} * sizeof(std::uint32_t)));
    ++drawCalls_;
    triangles_ += count / 3;
    // Handing the driver what is queued every so many submeshes lets a software rasteriser
    // (llvmpipe) draw those while the rest are still being sent, instead of all after the last;
    // on 1,000 lit meshes that is a fifth more frames. A GPU driver takes it as a cheap hint.
    if (!inTarget_ && ++meshesSinceFlush_ >= kMeshesPerFlush) {
        glFlush();
        meshesSinceFlush_ = 0;
    }
}

}  // namespace engine::detail
