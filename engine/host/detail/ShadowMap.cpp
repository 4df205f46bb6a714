/*
 * Computes the matrices that render and sample a directional light's depth map, and owns the GL
 * texture and framebuffer it is rendered into. World bounds and the corners of the camera's view
 * are turned into light space, where +z runs along the light, and overlapped there to give an
 * orthographic box. The corners passed to the fit are in the form frustumCorners returns. The GL
 * half shares only the map size with the fitting, and its handles stay 0 until ensure() has
 * succeeded.
 */
#include "engine/host/detail/ShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <limits>

#include <glm/matrix.hpp>

#include "engine/log/Log.h"

namespace engine::detail {
namespace {

// Starts inside out, so the first point grown sets both min and max.
struct Box {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{-std::numeric_limits<float>::max()};
    void grow(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

// Encloses all eight turned corners, since a rotation can make any of them the extreme. It drops
// w, so m must be affine.
Box boxIn(const glm::mat4& m, const Mesh::Bounds& b) {
    Box out;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick max or min per axis: i = 5 gives max x, min y, max z.
        const glm::vec3 p{(i & 1) != 0 ? b.max.x : b.min.x, (i & 2) != 0 ? b.max.y : b.min.y,
                          (i & 4) != 0 ? b.max.z : b.min.z};
        out.grow(glm::vec3(m * glm::vec4(p, 1.0f)));
    }
    return out;
}

}  // namespace

std::array<glm::vec3, 8> frustumCorners(const glm::mat4& viewProjection, float nearPlane,
                                        float farPlane, float distance) {
    const glm::mat4 inverse = glm::inverse(viewProjection);
    const float span = farPlane - nearPlane;
    // With planes at 1 and 101 and a distance of 51, t is 0.5. An empty depth range takes the far
    // corners as they are.
    const float t = span > 0.0f ? std::clamp((distance - nearPlane) / span, 0.0f, 1.0f) : 1.0f;
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 4; ++i) {
        const float x = (i & 1) != 0 ? 1.0f : -1.0f;
        const float y = (i & 2) != 0 ? 1.0f : -1.0f;
        const glm::vec4 n = inverse * glm::vec4(x, y, -1.0f, 1.0f);
        const glm::vec4 f = inverse * glm::vec4(x, y, 1.0f, 1.0f);
        // The inverse projection leaves a w other than 1 under perspective, so divide to get world
        // positions.
        const glm::vec3 nearCorner = glm::vec3(n) / n.w;
        const glm::vec3 farCorner = glm::vec3(f) / f.w;
        // Both lie on one ray from the eye, along which depth runs linearly.
        corners[static_cast<std::size_t>(i)] = nearCorner;
        corners[static_cast<std::size_t>(i + 4)] = nearCorner + (farCorner - nearCorner) * t;
    }
    return corners;
}

bool fitShadowView(const glm::quat& lightRotation, const Mesh::Bounds& receivers,
                   const Mesh::Bounds& casters, const std::array<glm::vec3, 8>& frustum,
                   ShadowView& out) {
    // The conjugate of a unit quaternion is its inverse, so this takes world to light space.
    const glm::mat4 toLight = glm::mat4_cast(glm::conjugate(lightRotation));
    const Box r = boxIn(toLight, receivers);
    Box view;
    for (const glm::vec3& c : frustum) view.grow(glm::vec3(toLight * glm::vec4(c, 1.0f)));
    const Box c = boxIn(toLight, casters);
    // Only x and y are cut to the view; its depth is not used. When nothing overlaps, out is left
    // untouched.
    glm::vec2 low = glm::max(glm::vec2(r.min), glm::vec2(view.min));
    glm::vec2 high = glm::min(glm::vec2(r.max), glm::vec2(view.max));
    if (low.x >= high.x || low.y >= high.y) return false;
    // A margin of a few texels keeps the receivers' edges off the map's border.
    const float margin = std::max(high.x - low.x, high.y - low.y) * (4.0f / kShadowMapSize);
    low -= margin;
    high += margin;
    const float far = r.max.z + margin;
    const float near = std::min(c.min.z, r.min.z) - margin;
    if (near >= far) return false;

    glm::mat4 projection(0.0f);
    projection[0][0] = 2.0f / (high.x - low.x);
    projection[1][1] = 2.0f / (high.y - low.y);
    // Positive, since light space looks along +z: near lands at -1 and far at 1.
    projection[2][2] = 2.0f / (far - near);
    projection[3][0] = -(high.x + low.x) / (high.x - low.x);
    projection[3][1] = -(high.y + low.y) / (high.y - low.y);
    projection[3][2] = -(far + near) / (far - near);
    projection[3][3] = 1.0f;
    out.viewProjection = projection * toLight;
    // Halves and shifts clip space, so -1 becomes 0 and 1 stays 1.
    glm::mat4 toTexture(0.5f);
    toTexture[3] = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    out.shadowMatrix = toTexture * out.viewProjection;
    // The longer side decides, as x and y are scaled separately to fill the square map.
    out.texelWorld = std::max(high.x - low.x, high.y - low.y) / kShadowMapSize;
    return true;
}

// Needs the GL context that made the objects to be current.
ShadowMap::~ShadowMap() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

bool ShadowMap::ensure() {
    if (framebuffer_ != 0) return true;
    // A failure is remembered, so it is logged once and not tried again on later calls.
    if (failed_) return false;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    // A border depth of 1 passes the LEQUAL test for any reference up to 1.
    const float lit[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, lit);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so colour drawing and reading are turned off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves framebuffer 0 bound, so callers must bind the map's own before drawing into it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::error("SceneRenderer: the shadow map cannot be made; shadows are left out");
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &texture_);
        framebuffer_ = texture_ = 0;
        failed_ = true;
        return false;
    }
    return true;
}

}  // namespace engine::detail
