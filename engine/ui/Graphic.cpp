/*
 * Holds what a drawn UI element needs between frames: colour, tint fade, mesh, bounds and mask
 * clip. Setters and callbacks only mark work: setVerticesDirty() queues the graphic with the
 * CanvasUpdate, which later calls rebuild(), while setLayoutDirty() goes to the LayoutRebuilder.
 * The tint stays outside this path and is computed from the clock whenever it is read.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/frame/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/VertexHelper.h"
#include "engine/ui/detail/MaskClipping.h"

namespace engine {

void Graphic::setColor(const Color& color) {
    if (color_ == color) return;
    color_ = color;
    setVerticesDirty();
}

namespace {

double unscaledNow() {
    const FrameLoop* engine = FrameLoop::current();
    return engine != nullptr ? engine->time().unscaledTime : 0.0;
}

}  // namespace

Color Graphic::tintColor() const {
    // Returning the target here also avoids dividing by zero below. Otherwise the mix is linear:
    // alpha going from 1 to 0.5 over 0.2 seconds reads 0.75 after 0.1.
    if (tintDuration_ <= 0.0f) return tintTo_;
    const auto t = static_cast<float>(
        std::clamp((unscaledNow() - tintStart_) / static_cast<double>(tintDuration_), 0.0, 1.0));
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(tintFrom_.r, tintTo_.r), mix(tintFrom_.g, tintTo_.g), mix(tintFrom_.b, tintTo_.b),
            mix(tintFrom_.a, tintTo_.a)};
}

void Graphic::crossFadeColor(const Color& target, float duration, bool useAlpha) {
    // Read before the fields are overwritten, so a fade that interrupts another starts from the
    // tint currently showing, without a jump.
    const Color now = tintColor();
    tintFrom_ = now;
    tintTo_ = useAlpha ? target : Color{target.r, target.g, target.b, now.a};
    tintStart_ = unscaledNow();
    tintDuration_ = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
}

void Graphic::setMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
}

RectTransform& Graphic::rectTransform() const {
    return *sceneObject().getComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return Canvas::of(sceneObject());
}

float Graphic::inheritedAlpha() const {
    return CanvasGroup::effectiveAlpha(sceneObject());
}

void Graphic::setVerticesDirty() {
    verticesDirty_ = true;
    if (queued_) return;
    // queued_ is set only when an update took the graphic. Without one it stays false, so a later
    // call tries again; while it is true, repeated marks add no second entry.
    if (CanvasUpdate* update = CanvasUpdate::current()) {
        update->queueGraphic(*this);
        queued_ = true;
    }
}

void Graphic::setLayoutDirty() {
    // A rect destroyed before its graphic (object teardown) has no layout left to tell.
    if (auto* rect = sceneObject().getComponent<RectTransform>())
        LayoutRebuilder::markLayoutForRebuild(*rect);
}

void Graphic::setAllDirty() {
    setLayoutDirty();
    setVerticesDirty();
}

void Graphic::rebuild() {
    if (sceneObject().getComponent<RectTransform>() == nullptr) return;
    VertexHelper vh;
    onPopulateMesh(vh);
    for (MeshEffect* effect : sceneObject().getComponents<MeshEffect>()) effect->modifyMesh(vh);
    vh.fillMesh(mesh_);
    verticesDirty_ = false;
    meshBounds_ = Rect{};
    if (mesh_.vertices.empty()) return;
    // Bounds start from the first vertex, not from zero, so a mesh that lies away from the origin
    // does not get the origin included.
    glm::vec2 low(mesh_.vertices.front().position);
    glm::vec2 high = low;
    for (const UIVertex& v : mesh_.vertices) {
        low = glm::min(low, glm::vec2(v.position));
        high = glm::max(high, glm::vec2(v.position));
    }
    meshBounds_ = Rect::fromMinMax(low, high);
}

const MaskClip& Graphic::maskClip() const noexcept {
    static const MaskClip unclipped;
    const CanvasUpdate* update = CanvasUpdate::current();
    // A clip counts only if the latest mask pass stamped it. A graphic that has left its mask
    // keeps the old clip_, but its stamp falls behind and it reads as unclipped.
    return update != nullptr && clipPass_ != 0 && clipPass_ == update->maskPass() ? clip_
                                                                                  : unclipped;
}

void Graphic::onPopulateMesh(VertexHelper& vh) {
    const Rect r = rectTransform().rect();
    const Color32 c = Color32::fromColor(color_);
    // Corners run bottom left, top left, top right, bottom right, with texture v growing upward
    // like y.
    vh.addUIVertexQuad({UIVertex{{r.x, r.y, 0.0f}, c, {0.0f, 0.0f}},
                        UIVertex{{r.x, r.y + r.height, 0.0f}, c, {0.0f, 1.0f}},
                        UIVertex{{r.x + r.width, r.y + r.height, 0.0f}, c, {1.0f, 1.0f}},
                        UIVertex{{r.x + r.width, r.y, 0.0f}, c, {1.0f, 0.0f}}});
}

bool Graphic::raycast(glm::vec2 screenPoint, const Camera* eventCamera) const {
    if (!CanvasGroup::allowsRaycasts(sceneObject())) return false;
    for (const SceneObject* o = &sceneObject(); o != nullptr; o = o->parent()) {
        bool ownSorting = false;
        for (const Component* c : o->components()) {
            if (!c->enabled()) continue;
            if (const auto* filter = dynamic_cast<const RaycastFilter*>(c);
                filter != nullptr && !filter->isRaycastLocationValid(screenPoint, eventCamera))
                return false;
            if (const auto* canvas = dynamic_cast<const Canvas*>(c);
                canvas != nullptr && canvas->overrideSorting)
                ownSorting = true;
        }
        // A canvas that sorts on its own is drawn apart from what is above it.
        if (ownSorting) break;
    }
    return true;
}

void Graphic::onEnabled() {
    detail::addGraphic(*this);
    setAllDirty();
}

// Only the layout is marked, as the remaining elements may need to move; onEnabled() marks the
// mesh when the graphic returns.
void Graphic::onDisabled() {
    detail::removeGraphic(*this);
    setLayoutDirty();
}

void Graphic::onTransformParentChanged() {
    setAllDirty();
}

void Graphic::onRectTransformDimensionsChange() {
    setVerticesDirty();
}

}  // namespace engine
