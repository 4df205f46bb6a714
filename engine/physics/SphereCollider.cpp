/*
 * Intersects the ray with the sphere in world space. The direction is made unit length first, so
 * the solved root is itself a distance in world units.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/object/Transform.h"

namespace engine {

std::optional<RaycastHit> SphereCollider::raycast(const Ray& ray, float maxDistance) const {
    const float length = glm::length(ray.direction);
    if (length == 0.0f) return std::nullopt;
    const Transform& t = transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    const float r = radius * std::max({scale.x, scale.y, scale.z});
    // Written as a negation so that a NaN radius is rejected too.
    if (!(r > 0.0f)) return std::nullopt;
    const glm::vec3 c = t.transformPoint(center);
    const glm::vec3 d = ray.direction / length;
    const glm::vec3 oc = ray.origin - c;
    const float b = glm::dot(oc, d);
    const float outside = glm::dot(oc, oc) - r * r;
    if (outside < 0.0f) return std::nullopt;  // starts inside
    const float disc = b * b - outside;
    // A positive b means the centre lies behind the origin. Otherwise, from 5 units away with
    // radius 1: b -5, outside 24, disc 1, distance 4.
    if (b > 0.0f || disc < 0.0f) return std::nullopt;
    const float distance = -b - std::sqrt(disc);
    if (distance < 0.0f || distance > maxDistance) return std::nullopt;
    RaycastHit hit;
    hit.collider = const_cast<SphereCollider*>(this);
    hit.distance = distance;
    hit.point = ray.origin + d * distance;
    hit.normal = glm::normalize(hit.point - c);
    return hit;
}

}  // namespace engine
