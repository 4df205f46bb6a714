#include "engine/input/Raycaster.h"

#include <algorithm>

#include "engine/render/Camera.h"

namespace engine {
namespace {

std::vector<Raycaster*>& registry() {
    // Never destroyed: an engine kept in a static is destroyed at exit, after this file's
    // statics, and its components still leave the list then.
    static auto* raycasters = new std::vector<Raycaster*>;
    return *raycasters;
}

/// +1 when `a` sorts first, -1 when `b` does, 0 when the step cannot tell.
template <class T>
int higherFirst(T a, T b) {
    return a > b ? 1 : (a < b ? -1 : 0);
}

int compareCameras(Raycaster& a, Raycaster& b) {
    Camera* ca = a.eventCamera();
    Camera* cb = b.eventCamera();
    if (ca == cb) return 0;
    if (ca == nullptr) return 1;
    if (cb == nullptr) return -1;
    return higherFirst(ca->depth, cb->depth);
}

}  // namespace

const std::vector<Raycaster*>& Raycaster::activeRaycasters() noexcept {
    return registry();
}

void Raycaster::onEnabled() {
    registry().push_back(this);
}

void Raycaster::onDisabled() {
    std::erase(registry(), this);
}

bool Raycaster::inFront(const RaycastResult& a, const RaycastResult& b) {
    int order = 0;
    if (a.module != b.module && a.module != nullptr && b.module != nullptr) {
        order = compareCameras(*a.module, *b.module);
        if (order == 0)
            order = higherFirst(a.module->sortOrderPriority(), b.module->sortOrderPriority());
        if (order == 0)
            order = higherFirst(a.module->renderOrderPriority(), b.module->renderOrderPriority());
    }
    if (order == 0) order = higherFirst(a.sortingLayer, b.sortingLayer);
    if (order == 0) order = higherFirst(a.sortingOrder, b.sortingOrder);
    if (order == 0 && a.module != nullptr && b.module != nullptr) {
        const Object* scope = a.module->depthScope();
        if (scope != nullptr && scope == b.module->depthScope())
            order = higherFirst(a.depth, b.depth);
    }
    if (order == 0) order = higherFirst(b.distance, a.distance);
    return order > 0;
}

void Raycaster::raycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    // A raycaster's own hits may enable or disable others; ask the ones present now.
    const std::vector<Raycaster*> raycasters = registry();
    for (Raycaster* r : raycasters) {
        if (!r->isAlive() || !r->isActiveAndEnabled()) continue;
        const std::size_t first = results.size();
        r->raycast(screenPoint, results);
        for (std::size_t i = first; i < results.size(); ++i) results[i].kind = r->kind();
    }
    std::stable_sort(results.begin(), results.end(), inFront);
}

}  // namespace engine
