#include "engine/physics/Physics.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/object/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/ColliderRegistry.h"

namespace engine {

namespace detail {

std::vector<Collider*>& colliders() {
    // Never destroyed: an engine kept in a static is destroyed at exit, after this file's
    // statics, and its components still leave the list then.
    static auto* all = new std::vector<Collider*>;
    return *all;
}

}  // namespace detail

namespace {

// The range check comes before the shift, which is undefined for counts outside 0 to 31.
bool inMask(const Collider& c, int layerMask) {
    const int layer = c.sceneObject().layer();
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(layerMask) >> layer & 1u) != 0;
}

}  // namespace

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    if (ray.direction == glm::vec3(0.0f)) return hits;
    for (Collider* c : detail::colliders()) {
        if (!c->takesPart() || !inMask(*c, layerMask)) continue;
        if (auto hit = c->raycast(ray, maxDistance)) hits.push_back(*hit);
    }
    // Stable, so colliders at equal distance stay in list order.
    std::ranges::stable_sort(hits, {}, &RaycastHit::distance);
    return hits;
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits = raycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

}  // namespace engine
