/*
 * Finds the graphics of one canvas under a screen point while numbering graphics over the whole
 * tree that canvas sorts in. raycast() checks the canvas and its camera and fills a Walk, visit()
 * recurses from the sort root and counts, and test() filters one graphic and appends the hit. The
 * one Walk is passed by reference through the recursion, so its depth counter runs on across
 * siblings and nested canvases.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

Canvas* enabledCanvasOn(const SceneObject& object) {
    Canvas* c = object.getComponent<Canvas>();
    return c != nullptr && c->enabled() ? c : nullptr;
}

/// The canvas whose tree this canvas's hits share their draw order with: the nearest one that
/// is a root or sorts on its own.
Canvas& sortRoot(Canvas& canvas) {
    Canvas* c = &canvas;
    while (!c->overrideSorting && !c->isRootCanvas()) {
        // The search goes on from the parent object, so a canvas that is not a root must have one.
        // If no canvas is found above, the last one reached serves as the root.
        Canvas* above = Canvas::of(*c->sceneObject().parent());
        if (above == nullptr) break;
        c = above;
    }
    return *c;
}

}  // namespace

struct GraphicRaycaster::Walk {
    Canvas* canvas;
    Canvas* scope;
    Camera* camera;
    glm::vec2 point;
    std::vector<RaycastResult>& results;
    int depth = 0;
};

Canvas* GraphicRaycaster::canvas() const {
    return enabledCanvasOn(sceneObject());
}

Camera* GraphicRaycaster::eventCamera() {
    Canvas* c = canvas();
    return c != nullptr ? c->eventCamera() : nullptr;
}

const Object* GraphicRaycaster::depthScope() {
    Canvas* c = canvas();
    return c != nullptr ? &sortRoot(*c) : nullptr;
}

void GraphicRaycaster::raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results) {
    Canvas* own = canvas();
    if (own == nullptr || !own->isActiveAndEnabled()) return;
    Camera* camera = own->eventCamera();
    if (own->effectiveRenderMode() != RenderMode::ScreenSpaceOverlay) {
        if (camera == nullptr || !camera->isActiveAndEnabled()) return;
        if (!camera->pixelRect().contains(screenPoint)) return;
    }
    // Counting starts at the sort root, not at this canvas; otherwise each nested canvas would
    // number from 0 and its hits could not be compared with those of its neighbours.
    Canvas& scope = sortRoot(*own);
    Walk walk{own, &scope, camera, screenPoint, results};
    visit(scope.sceneObject(), &scope, walk);
}

void GraphicRaycaster::visit(const SceneObject& object, Canvas* owner, Walk& walk) {
    if (!object.activeInHierarchy()) return;
    if (Canvas* c = enabledCanvasOn(object); c != nullptr && c != owner) {
        // A canvas that sorts on its own draws apart from this tree.
        if (c->overrideSorting && c != walk.scope) return;
        owner = c;
    }
    if (Graphic* g = object.getComponent<Graphic>(); g != nullptr && g->enabled()) {
        // The number is taken before any test, so graphics of other canvases and those that are no
        // raycast target use one up too. A parent is numbered before its children: graphics A, its
        // child B and A's next sibling C get 0, 1 and 2.
        const int depth = walk.depth++;
        if (owner == walk.canvas) test(*g, depth, walk);
    }
    for (const Transform* child : object.transform().children())
        visit(child->sceneObject(), owner, walk);
}

void GraphicRaycaster::test(Graphic& graphic, int depth, Walk& walk) {
    if (!graphic.raycastTarget) return;
    const RectTransform& rect = graphic.rectTransform();
    if (!RectTransformUtility::rectangleContainsScreenPoint(rect, walk.point, walk.camera)) return;
    const Transform& t = graphic.transform();
    const glm::vec3 facing = t.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    if (ignoreReversedGraphics) {
        const glm::vec3 view =
            walk.camera != nullptr ? walk.camera->forward() : glm::vec3(0.0f, 0.0f, 1.0f);
        // An edge-on graphic (dot 0) is passed over as well as one turned away.
        if (glm::dot(view, facing) <= 0.0f) return;
    }
    if (!graphic.raycast(walk.point, walk.camera)) return;

    RaycastResult hit;
    hit.sceneObject = graphic.sceneObject();
    hit.module = this;
    if (walk.camera != nullptr) {
        const Ray ray = walk.camera->screenPointToRay(walk.point);
        const float along = glm::dot(facing, ray.direction);
        // Distance to the graphic's plane along the ray: a plane at z = 10 facing +z, met from the
        // origin along +z, gives 10 / 1 = 10. A parallel ray gives 0 rather than a division by
        // zero, and a negative result means the plane lies behind the ray's origin.
        hit.distance = along == 0.0f ? 0.0f : glm::dot(facing, t.position() - ray.origin) / along;
        if (hit.distance < 0.0f) return;
        hit.worldPosition = ray.at(hit.distance);
    } else {
        RectTransformUtility::screenPointToWorldPointInRectangle(rect, walk.point, nullptr,
                                                                 hit.worldPosition);
    }
    hit.index = static_cast<int>(walk.results.size());
    hit.depth = depth;
    hit.sortingOrder = walk.canvas->effectiveSortingOrder();
    hit.worldNormal = -facing;
    hit.screenPosition = walk.point;
    walk.results.push_back(hit);
}

}  // namespace engine
