#include "engine/host/detail/GpuDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/assets/Texture.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine::detail {
namespace {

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
    if (name == "_MainTex_ST") return {1.0f, 1.0f, 0.0f, 0.0f};
    return glm::vec4(0.0f);
}

}  // namespace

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
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex2D, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex2D, clip)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex2D, textured)));

    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuDevice::~GpuDevice() {
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuDevice::beginFrame(unsigned framebuffer, int width, int height) {
    width_ = width;
    height_ = height;
    drawCalls_ = 0;
    triangles_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xff);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    program_ = nullptr;
    blend_ = -1;
    stencil_ = {};
    setViewport({0, 0, width, height});
}

void GpuDevice::endFrame() {
    textures_.endFrame();
}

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

void GpuDevice::clear(bool color, Color32 value, bool depthAndStencil) {
    GLbitfield bits = 0;
    if (color) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(value.r / 255.0f, value.g / 255.0f, value.b / 255.0f, 1.0f);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depthAndStencil) {
        glDepthMask(GL_TRUE);
        glStencilMask(0xff);
        glClearDepth(1.0);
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
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

void GpuDevice::applyStencil(const StencilState& s) {
    if (s == stencil_) return;
    stencil_ = s;
    if (!s.enabled) {
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(compareOf(s.compare), s.reference, s.readMask);
    glStencilOp(opOf(s.fail), GL_KEEP, opOf(s.pass));
    glStencilMask(s.writeMask);
    const GLboolean c = s.writeColor ? GL_TRUE : GL_FALSE;
    glColorMask(c, c, c, c);
}

void GpuDevice::bindUniforms(const DrawState& state, const GpuProgram& p) {
    if (p.viewProjection >= 0)
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    if (p.model >= 0) glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, state.texture != 0 ? state.texture : white_);
    if (p.mainTexture >= 0) glUniform1i(p.mainTexture, 0);
    GLint unit = 1;
    for (const GpuProgram::Uniform& u : p.uniforms) {
        if (u.sampler) {
            unsigned id = 0;
            if (state.material != nullptr)
                if (const Texture* t = state.material->getTexture(u.name).get())
                    id = textures_.texture(*t);
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, id != 0 ? id : white_);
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
    if (unit > 1) glActiveTexture(GL_TEXTURE0);
}

void GpuDevice::draw(const DrawState& state, std::span<const Vertex2D> vertices,
                     std::span<const std::uint32_t> indices) {
    if (state.program == nullptr || vertices.empty() || indices.size() < 3) return;
    if (program_ != state.program) {
        glUseProgram(state.program->id);
        program_ = state.program;
    }
    applyBlend(state.blend);
    applyStencil(state.stencil);
    bindUniforms(state, *state.program);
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
