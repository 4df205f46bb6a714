/*
 * Casts a ray against a box that may be moved, rotated and scaled by taking the ray into the box's
 * local space. There it intersects the ranges of t in which the ray lies between each pair of
 * opposite faces; the latest entry is the hit and names the face. Distance, point and normal are
 * then given in world space.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/object/Transform.h"

namespace engine {

std::optional<RaycastHit> BoxCollider::raycast(const Ray& ray, float maxDistance) const {
    const float length = glm::length(ray.direction);
    if (length == 0.0f) return std::nullopt;
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    const glm::mat3 linear(toWorld);
    if (glm::determinant(linear) == 0.0f) return std::nullopt;
    const glm::mat4 toLocal = glm::inverse(toWorld);
    // Affine maps keep the ray's parameter: t is the same along the world and the local ray.
    const glm::vec3 origin(toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 dir(toLocal * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 half = glm::abs(size) * 0.5f;
    const glm::vec3 lo = center - half;
    const glm::vec3 hi = center + half;

    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int entryAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces has no crossing to divide for; it misses unless it starts
        // between them, faces included.
        if (dir[axis] == 0.0f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / dir[axis];
        float t1 = (hi[axis] - origin[axis]) / dir[axis];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tNear) {
            tNear = t0;
            entryAxis = axis;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return std::nullopt;
    }
    if (entryAxis < 0 || tNear < 0.0f) return std::nullopt;  // starts inside, or behind
    // t counts lengths of ray.direction, which need not be 1: a direction of length 2 entering at
    // t = 2 has travelled 4.
    const float distance = tNear * length;
    if (distance > maxDistance) return std::nullopt;

    glm::vec3 localNormal(0.0f);
    localNormal[entryAxis] = dir[entryAxis] > 0.0f ? -1.0f : 1.0f;
    RaycastHit hit;
    hit.collider = const_cast<BoxCollider*>(this);
    hit.distance = distance;
    hit.point = ray.origin + ray.direction * tNear;
    // The inverse transpose keeps the normal perpendicular to the face under uneven scale or skew.
    hit.normal = glm::normalize(glm::transpose(glm::inverse(linear)) * localNormal);
    return hit;
}

}  // namespace engine
