#include "engine/input/PointerEventData.h"

#include <algorithm>

#include "engine/input/Raycaster.h"

namespace engine {
namespace {

// A hit kept from an earlier frame may name a raycaster that has gone since; only one still
// taking part is asked.
Camera* cameraOf(const RaycastResult& hit) {
    const auto& live = Raycaster::activeRaycasters();
    if (hit.module == nullptr || std::ranges::find(live, hit.module) == live.end()) return nullptr;
    return hit.module->eventCamera();
}

}  // namespace

Camera* PointerEventData::enterEventCamera() const {
    return cameraOf(pointerCurrentRaycast);
}

Camera* PointerEventData::pressEventCamera() const {
    return cameraOf(pointerPressRaycast);
}

}  // namespace engine
