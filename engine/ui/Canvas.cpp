/*
 * Finds which canvas governs an object and places screen-space root canvases. Canvases enter a
 * shared registry on construction and leave it on destruction, and activeCanvases() filters that
 * list. Root, sorting, mode and camera queries walk up the hierarchy through Canvas::of() at call
 * time, so nothing about nesting is cached. updatePlacement() turns the screen or camera rect and
 * the scale factor into a size, position and scale, so the factor has to be set before it runs.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasUpdate.h"

namespace engine {
namespace {

std::vector<Canvas*>& registry() {
    // Never destroyed: an engine kept in a static is destroyed at exit, after this file's
    // statics, and its components still leave the list then.
    static auto* canvases = new std::vector<Canvas*>;
    return *canvases;
}

Canvas* enabledCanvasOn(const SceneObject& object) {
    for (Canvas* c : object.getComponents<Canvas>())
        if (c->enabled()) return c;
    return nullptr;
}

// The search starts at the parent, so a canvas never finds itself. An inactive ancestor met before
// an enabled canvas ends it with nullptr, which makes the canvas count as a root.
Canvas* canvasAbove(const Canvas& canvas) {
    const SceneObject* parent = canvas.sceneObject().parent();
    return parent != nullptr ? Canvas::of(*parent) : nullptr;
}

}  // namespace

Canvas::Canvas() {
    registry().push_back(this);
}

Canvas::~Canvas() {
    std::erase(registry(), this);
}

void Canvas::setScaleFactor(float factor) noexcept {
    // NaN fails the comparison and infinity the second test, so updatePlacement() can divide by
    // the factor.
    if (factor > 0.0f && std::isfinite(factor)) scaleFactor_ = factor;
}

RectTransform& Canvas::rectTransform() const {
    return *sceneObject().getComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    return canvasAbove(*this) == nullptr;
}

Canvas& Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* above = canvasAbove(*c)) c = above;
    return *c;
}

int Canvas::effectiveSortingOrder() const {
    const Canvas* c = this;
    // Climbs until a canvas overrides sorting or has none above: a nested canvas of order 5
    // without the override, under a root of order 250, yields 250.
    while (!c->overrideSorting) {
        const Canvas* above = canvasAbove(*c);
        if (above == nullptr) break;
        c = above;
    }
    return c->sortingOrder_;
}

RenderMode Canvas::effectiveRenderMode() {
    Canvas& root = rootCanvas();
    // Falling back here means a ScreenSpaceCamera result implies a set worldCamera, which
    // eventCamera() and updatePlacement() rely on.
    if (root.renderMode == RenderMode::ScreenSpaceCamera && !root.worldCamera)
        return RenderMode::ScreenSpaceOverlay;
    return root.renderMode;
}

Camera* Canvas::eventCamera() {
    Canvas& root = rootCanvas();
    switch (root.effectiveRenderMode()) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root.worldCamera.get();
        case RenderMode::WorldSpace:
            return root.worldCamera ? root.worldCamera.get() : Camera::main();
    }
    // Reached only when the mode holds a number outside the enum.
    return nullptr;
}

void Canvas::updatePlacement() {
    if (!isRootCanvas()) return;
    const RenderMode mode = effectiveRenderMode();
    if (mode == RenderMode::WorldSpace) return;

    Rect pixels{0.0f, 0.0f, static_cast<float>(Screen::width()),
                static_cast<float>(Screen::height())};
    Camera* camera = mode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    if (camera != nullptr) pixels = camera->pixelRect();
    // In canvas units: a 1920x1080 screen at factor 2 gives a 960x540 rect.
    const glm::vec2 size = pixels.size() / scaleFactor_;

    RectTransform& rect = rectTransform();
    // Both anchors on one point make the size delta the rect's full size, whatever the parent
    // measures; the centred pivot lets the position below be the centre of the view.
    if (rect.anchorMin() != glm::vec2(0.0f)) rect.setAnchorMin(glm::vec2(0.0f));
    if (rect.anchorMax() != glm::vec2(0.0f)) rect.setAnchorMax(glm::vec2(0.0f));
    if (rect.pivot() != glm::vec2(0.5f)) rect.setPivot(glm::vec2(0.5f));
    if (rect.sizeDelta() != size) rect.setSizeDelta(size);

    Transform& t = transform();
    float worldScale = scaleFactor_;
    if (camera != nullptr) {
        const Transform& ct = camera->transform();
        t.setPosition(ct.position() + camera->forward() * planeDistance);
        t.setRotation(ct.rotation());
        // Height of the view at the canvas plane. A perspective camera with a 60 degree field of
        // view at distance 100 sees 2 * 100 * tan(30°), about 115.5 world units; a 1080 unit high
        // canvas then gets scale 0.107.
        const float viewHeight =
            camera->orthographic
                ? 2.0f * camera->orthographicSize
                : 2.0f * planeDistance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
        worldScale = size.y == 0.0f ? 1.0f : viewHeight / size.y;
    } else {
        t.setPosition({pixels.center(), 0.0f});
        t.setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    const Transform* parent = t.parent();
    const glm::vec3 parentScale = parent != nullptr ? parent->lossyScale() : glm::vec3(1.0f);
    // Dividing by the parent's world scale cancels it, so the canvas ends up at worldScale under a
    // scaled parent. A zero parent scale cannot be cancelled, and the value is used undivided.
    auto over = [](float a, float b) { return b == 0.0f ? a : a / b; };
    t.setLocalScale({over(worldScale, parentScale.x), over(worldScale, parentScale.y),
                     over(worldScale, parentScale.z)});
    rect.refreshPlacement();
}

Canvas* Canvas::of(const SceneObject& object) {
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        // An inactive object stops the search at once instead of being skipped, so nothing inside
        // an inactive subtree has a canvas.
        if (!o->activeInHierarchy()) return nullptr;
        if (Canvas* c = enabledCanvasOn(*o)) return c;
    }
    return nullptr;
}

std::vector<Canvas*> Canvas::activeCanvases() {
    std::vector<Canvas*> out;
    // The registry also holds disabled and inactive canvases, hence the filter. The result is a
    // separate list, so canvases created while a caller loops over it do not disturb the loop.
    for (Canvas* c : registry())
        if (c->isAlive() && c->enabled() && c->sceneObject().activeInHierarchy()) out.push_back(c);
    return out;
}

void Canvas::forceUpdateCanvases() {
    if (CanvasUpdate* update = CanvasUpdate::current()) update->update();
}

}  // namespace engine
