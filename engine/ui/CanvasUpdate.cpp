/*
 * Brings the UI up to date in a fixed order: canvases are scaled and placed, queued layouts
 * rebuilt, queued graphics rebuilt, then mask clips updated. Layout needs the canvas sizes and
 * meshes need the final rects, so the steps cannot be swapped. Work arrives between and during
 * updates through queueLayout() and queueGraphic().
 */
#include "engine/ui/CanvasUpdate.h"

#include <algorithm>

#include "engine/object/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/detail/MaskClipping.h"

namespace engine {
namespace {

CanvasUpdate* gCurrent = nullptr;

// Rebuilding a root may mark others (a nested group whose size a grid set); a chain longer than
// this is a cycle, and the rest waits for the next frame.
constexpr int kMaxLayoutPasses = 8;

std::size_t depthOf(const Transform& t) {
    std::size_t depth = 0;
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) ++depth;
    return depth;
}

}  // namespace

CanvasUpdate::CanvasUpdate() {
    gCurrent = this;
}

CanvasUpdate::~CanvasUpdate() {
    // A newer instance may have taken over as current; it stays so.
    if (gCurrent == this) gCurrent = nullptr;
}

CanvasUpdate* CanvasUpdate::current() noexcept {
    return gCurrent;
}

void CanvasUpdate::runPhase(FramePhase phase) {
    if (phase == FramePhase::Render) update();
}

void CanvasUpdate::update() {
    placeCanvases();
    rebuildLayouts();
    rebuildGraphics();
    detail::updateMaskClips(++maskPass_);
}

void CanvasUpdate::queueLayout(RectTransform& root) {
    // Refuses a root already rebuilt in this update, which keeps a rebuild that marks its own root
    // from looping, and a root already waiting.
    if (rebuilt_.contains(&root) || !queuedLayouts_.insert(&root).second) return;
    layouts_.emplace_back(root);
}

void CanvasUpdate::queueGraphic(Graphic& graphic) {
    graphics_.emplace_back(graphic);
}

void CanvasUpdate::placeCanvases() {
    for (Canvas* canvas : Canvas::activeCanvases()) {
        if (!canvas->isRootCanvas()) continue;
        // The scaler goes first because updatePlacement() divides by the factor it sets.
        if (auto* scaler = canvas->sceneObject().getComponent<CanvasScaler>()) scaler->apply();
        canvas->updatePlacement();
    }
}

void CanvasUpdate::rebuildLayouts() {
    rebuildingLayout_ = true;
    for (int pass = 0; pass < kMaxLayoutPasses && !layouts_.empty(); ++pass) {
        std::vector<Ref<RectTransform>> batch;
        // Emptying the queue before the loop lets rebuilds queue further roots for the next pass
        // without touching the list being walked.
        batch.swap(layouts_);
        queuedLayouts_.clear();
        // Dead references must go before the sort, whose comparison dereferences them.
        std::erase_if(batch, [](const Ref<RectTransform>& r) {
            return !r || !r->sceneObject().activeInHierarchy();
        });
        // Outer roots come first, as their rebuild may resize inner ones; equal depths keep their
        // queue order.
        std::stable_sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
            return depthOf(a->transform()) < depthOf(b->transform());
        });
        for (const Ref<RectTransform>& root : batch) {
            // An earlier rebuild in this batch may have destroyed the root.
            if (!root) continue;
            rebuilt_.insert(root.get());
            LayoutRebuilder::forceRebuildLayoutImmediate(*root);
        }
    }
    rebuilt_.clear();
    rebuildingLayout_ = false;
}

void CanvasUpdate::rebuildGraphics() {
    std::vector<Ref<Graphic>> batch;
    batch.swap(graphics_);
    for (const Ref<Graphic>& graphic : batch) {
        Graphic* g = graphic.get();
        if (g == nullptr) continue;
        // Done before the checks, so a graphic skipped as inactive or unchanged leaves the queue
        // too.
        g->leaveRebuildQueue();
        if (g->isActiveAndEnabled() && g->isVerticesDirty()) g->rebuild();
    }
}

}  // namespace engine
