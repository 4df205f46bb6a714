// One hit of a pointer raycast: what was hit, by which raycaster, and how it sorts.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"

namespace engine {

class Raycaster;

/// What found a hit: a UI raycaster (graphics of a canvas) or a physics one (colliders).
enum class RaycasterKind : int { UI = 0, Physics = 1 };

/// A hit. Raycaster::raycastAll() orders hits front-most first (see there); the fields are what
/// that order and event handlers read.
struct RaycastResult {
    /// The object hit.
    Ref<SceneObject> sceneObject;
    /// The raycaster that found it (it lives as long as the hit is used within the frame).
    Raycaster* module = nullptr;
    /// The kind of `module`.
    RaycasterKind kind = RaycasterKind::UI;
    /// From the camera along its ray, in world units (0 for overlay canvases).
    float distance = 0.0f;
    /// The hit's position in its raycaster's list.
    int index = 0;
    /// Draw order within its canvas: higher draws later, on top.
    int depth = 0;
    /// The hit's sorting layer value (SortingLayer::valueOf).
    int sortingLayer = 0;
    /// The hit's sorting order within its layer.
    int sortingOrder = 0;
    /// Where the ray met it, in world space.
    glm::vec3 worldPosition{0.0f};
    /// The surface's normal there (toward the camera for UI).
    glm::vec3 worldNormal{0.0f, 0.0f, -1.0f};
    /// The screen point that was cast, in pixels.
    glm::vec2 screenPosition{0.0f};

    /// Whether it is a hit: a raycaster found it and its object still exists.
    [[nodiscard]] bool isValid() const {
        return module != nullptr && static_cast<bool>(sceneObject);
    }
};

}  // namespace engine
