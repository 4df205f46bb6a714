/*
 * Turns the scene's shining lights into a flat list once a frame, then, for each object, ranks
 * those that reach its bounds and writes the best into the arrays the shaders take. The
 * shadow-casting light is chosen first and passed to gather, which has to run before select. The
 * ranking list is a member reused between calls, so select calls on one LightSelection must not
 * run at the same time.
 */
#include "engine/host/detail/LightSelection.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/object/SceneObject.h"

namespace engine::detail {
namespace {

bool shines(const Light& light) {
    return light.isAlive() && light.isActiveAndEnabled() && light.isRealtime() &&
           light.type() != LightType::Area && light.intensity() > 0.0f &&
           !light.sceneObject().isTemplate();
}

float brightest(const glm::vec3& c) {
    return std::max({c.r, c.g, c.b});
}

/// The lit shader's falloff at squared distance d2: (1 − d²/r²)², nothing past the range.
float falloff(float d2, float range) {
    if (range <= 0.0f) return 0.0f;
    // Clamped before squaring, or a point past the range would come out positive again. With range
    // 10 and distance 5: 1 − 25/100 = 0.75, squared 0.5625.
    const float f = std::clamp(1.0f - d2 / (range * range), 0.0f, 1.0f);
    return f * f;
}

}  // namespace

const Light* LightSelection::shadowCaster() {
    const Light* best = nullptr;
    for (const Light* l : Light::allLights()) {
        if (!shines(*l) || l->type() != LightType::Directional ||
            l->shadows() == LightShadows::None)
            continue;
        const auto strength = [](const Light& x) {
            return x.intensity() * std::max({x.color().r, x.color().g, x.color().b});
        };
        // Strictly greater, so of equally strong lights the first in the list wins.
        if (best == nullptr || strength(*l) > strength(*best)) best = l;
    }
    return best;
}

void LightSelection::gather(const Light* shadowLight) {
    shadowLight_ = shadowLight;
    lights_.clear();
    for (const Light* l : Light::allLights()) {
        if (!shines(*l)) continue;
        SceneLight s;
        s.light = l;
        s.type = l->type();
        s.position = l->transform().position();
        s.forward = glm::normalize(l->transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f));
        const Color c = l->color();
        s.color = glm::vec3(c.r, c.g, c.b) * l->intensity();
        s.range = l->range();
        if (s.type == LightType::Spot) {
            // spotAngle is the full cone: 60 degrees gives a half angle of 30, cosOuter ≈ 0.866
            // and, at three quarters of it, cosInner ≈ 0.924.
            const float half = glm::radians(l->spotAngle() / 2.0f);
            s.cosOuter = std::cos(half);
            s.cosInner = std::cos(half * 0.75f);
        }
        s.cullingMask = l->cullingMask();
        s.strength = brightest(s.color);
        if (s.strength <= 0.0f) continue;
        if (s.type != LightType::Directional && s.range <= 0.0f) continue;
        lights_.push_back(s);
    }
}

void LightSelection::select(const Mesh::Bounds& bounds, int layer, ObjectLights& out) const {
    ranked_.clear();
    // The layer must lie in 0 to 31 for the shift to be defined.
    const unsigned bit = 1u << static_cast<unsigned>(layer);
    for (std::size_t i = 0; i < lights_.size(); ++i) {
        const SceneLight& s = lights_[i];
        if ((static_cast<unsigned>(s.cullingMask) & bit) == 0) continue;
        if (s.type == LightType::Directional) {
            ranked_.push_back({true, s.strength, i});
            continue;
        }
        // A light inside the box is its own nearest point, so its distance is 0 and its falloff 1.
        const glm::vec3 nearest = glm::clamp(s.position, bounds.min, bounds.max);
        const glm::vec3 d = nearest - s.position;
        const float reach = falloff(glm::dot(d, d), s.range);
        if (reach <= 0.0f) continue;
        ranked_.push_back({false, s.strength * reach, i});
    }
    std::stable_sort(ranked_.begin(), ranked_.end(), [](const Ranked& a, const Ranked& b) {
        if (a.directional != b.directional) return a.directional;
        return a.importance > b.importance;
    });
    out.count = static_cast<int>(std::min<std::size_t>(ranked_.size(), kMaxLightsPerObject));
    for (int k = 0; k < out.count; ++k) {
        const SceneLight& s = lights_[ranked_[static_cast<std::size_t>(k)].index];
        const bool directional = s.type == LightType::Directional;
        // w tells the kinds apart: 0 with the direction towards the light, 1 with a position.
        out.position[k] = directional ? glm::vec4(-s.forward, 0.0f) : glm::vec4(s.position, 1.0f);
        out.color[k] = glm::vec4(s.color, 1.0f);
        out.spot[k] = glm::vec4(s.forward, s.cosOuter);
        // gather dropped point and spot lights without a range, so this never divides by 0; the 0
        // for a directional light keeps its falloff at 1 at any distance.
        const float inverseRange2 = directional ? 0.0f : 1.0f / (s.range * s.range);
        out.falloff[k] =
            glm::vec4(inverseRange2, s.cosInner, s.light == shadowLight_ ? 1.0f : 0.0f, 0.0f);
    }
}

}  // namespace engine::detail
