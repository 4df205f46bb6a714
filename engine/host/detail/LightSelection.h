// Internal: the frame's lights and the few that light each mesh.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/host/detail/GpuPrograms.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"

namespace engine::detail {

/// A light as the shaders take it, gathered once a frame.
struct SceneLight {
    const Light* light = nullptr;
    LightType type = LightType::Point;
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};  ///< where it shines (directional, spot)
    glm::vec3 color{0.0f};                ///< colour × intensity
    float range = 0.0f;
    float cosOuter = -2.0f;  ///< spot: the cosine of the half angle
    float cosInner = -2.0f;  ///< spot: where the edge starts to fade
    int cullingMask = -1;
    /// The brightest channel of `color`: how much the light matters before distance.
    float strength = 0.0f;
};

/// The uniforms of one object's lights (the arrays of the mesh fragment prelude).
struct ObjectLights {
    int count = 0;
    glm::vec4 position[kMaxLightsPerObject];
    glm::vec4 color[kMaxLightsPerObject];
    glm::vec4 spot[kMaxLightsPerObject];
    glm::vec4 falloff[kMaxLightsPerObject];
};

/// Which lights light an object: every realtime light (not Baked, not Area) that is enabled on
/// an active object, has some intensity and colour, whose culling mask has the object's layer
/// and, for point and spot lights, whose range reaches the object's bounds. Of those, the
/// kMaxLightsPerObject most important: directional lights first (brightest first), then
/// point and spot lights by colour × intensity × their falloff at the point of the bounds
/// nearest the light; ties in creation order. The shadow-casting light is marked in the
/// falloff's z.
class LightSelection {
public:
    /// Gathers the frame's lights; `shadowLight` (may be null) is the one whose shadow map
    /// the frame draws.
    void gather(const Light* shadowLight);
    /// The lights of an object on `layer` with world bounds `bounds`, into `out`.
    void select(const Mesh::Bounds& bounds, int layer, ObjectLights& out) const;

    [[nodiscard]] const std::vector<SceneLight>& lights() const noexcept { return lights_; }
    /// The brightest directional light with shadows, enabled on an active object (null: none).
    [[nodiscard]] static const Light* shadowCaster();

private:
    std::vector<SceneLight> lights_;
    const Light* shadowLight_ = nullptr;
    struct Ranked {
        bool directional = false;
        float importance = 0.0f;
        std::size_t index = 0;
    };
    mutable std::vector<Ranked> ranked_;
};

}  // namespace engine::detail
