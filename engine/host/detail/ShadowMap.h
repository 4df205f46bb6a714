// Internal: the directional light's shadow map: its depth texture and where it looks from.
#pragma once

#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace engine::detail {

/// Texels across the shadow map (it is square).
inline constexpr int kShadowMapSize = 2048;
/// How far in front of a camera shadows are drawn, in world units (and no further than its
/// far plane).
inline constexpr float kShadowDistance = 50.0f;

/// Where the shadow map looks from for one camera.
struct ShadowView {
    glm::mat4 viewProjection{1.0f};  ///< world to the map's clip space
    glm::mat4 shadowMatrix{1.0f};    ///< world to the map's texture coordinates and depth (0..1)
    float texelWorld = 0.0f;         ///< the size of a texel in world units
};

/// Fits the map to what can show shadows: across the light, the box around the receivers in
/// view cut to the part of the camera's view within kShadowDistance (`frustum`: its eight
/// corners, near ones first); along the light, from the nearest caster (casters outside the
/// view still throw their shadows into it) to the farthest receiver. `lightRotation` turns +z
/// into the light's direction. False when nothing can be shadowed.
[[nodiscard]] bool fitShadowView(const glm::quat& lightRotation, const Mesh::Bounds& receivers,
                                 const Mesh::Bounds& casters,
                                 const std::array<glm::vec3, 8>& frustum, ShadowView& out);

/// The eight corners of a camera's view between its near plane and `distance` in front of it
/// (no further than its far plane), near ones first, from its view-projection matrix.
[[nodiscard]] std::array<glm::vec3, 8> frustumCorners(const glm::mat4& viewProjection,
                                                      float nearPlane, float farPlane,
                                                      float distance);

/// The GL depth texture and framebuffer of the map, made on first use. Sampled with depth
/// comparison and linear filtering (each look-up blends the four nearest texels' answers);
/// outside the map everything is lit.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Makes the map when needed; false when the driver refuses it.
    bool ensure();
    [[nodiscard]] unsigned framebuffer() const noexcept { return framebuffer_; }
    [[nodiscard]] unsigned texture() const noexcept { return texture_; }

private:
    unsigned framebuffer_ = 0;
    unsigned texture_ = 0;
    bool failed_ = false;
};

}  // namespace engine::detail
