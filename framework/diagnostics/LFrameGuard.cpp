// The frame guard: missing component entries and the walk over real-time lights.
#include "diagnostics/LFrameGuard.h"

#include "core/FrameLife.h"
#include "engine/log/Log.h"
#include "engine/object/Transform.h"
#include "settings/LDefine.h"
#include "settings/LSetting.h"

namespace lframe {
namespace {

// The buffer holds components of the engine that has gone.
[[maybe_unused]] const bool kLastsOneLife =
    FrameLife::AtEnd([] { LFrameGuard::ChildComponentList = {}; });

// Walks depth first, an object's own entries before those of its children. It appends to `out`
// without clearing it, so the caller empties the buffer first. Null entries are passed on as well,
// because they are what ComponentError looks for.
void CollectEntries(const engine::SceneObject& object, std::vector<engine::Component*>& out) {
    for (engine::Component* entry : object.componentEntries()) out.push_back(entry);
    for (const engine::Transform* child : object.transform().children())
        CollectEntries(child->sceneObject(), out);
}

constexpr engine::LightType kLightTypes[] = {engine::LightType::Spot,
                                             engine::LightType::Directional,
                                             engine::LightType::Point, engine::LightType::Area};

}  // namespace

void LFrameGuard::ComponentError(const engine::Ref<engine::SceneObject>& obj) {
    // This return comes before the buffer is touched, so with the guard off it still holds the
    // pointers of the previous check.
    if (!LSetting::Common()->UseFrameGuard || !obj) return;
    ChildComponentList.clear();
    CollectEntries(*obj, ChildComponentList);
    for (const engine::Component* entry : ChildComponentList) {
        // One null entry settles the result. The message names `obj`, the root passed in, even
        // when the entry sits on a descendant.
        if (entry == nullptr) {
            engine::Log::error("ComponentError_Check ERROR name = {0}", obj->name());
            return;
        }
    }
}

std::vector<engine::Light*> LFrameGuard::SceneRealTimeLight(const engine::Scene& scene) {
    std::vector<engine::Light*> visited;
    if (!LSetting::Common()->UseFrameGuard) return visited;
    const int layersEnd = LDefine::LLayers::Layers_End;
    for (const engine::LightType type : kLightTypes) {
        // `layersEnd` is exclusive. The scene is compared by address below, so only lights whose
        // object belongs to this very Scene instance are kept.
        for (int layer = 0; layer < layersEnd; ++layer) {
            for (engine::Light* light : engine::Light::getLights(type, layer))
                if (light->isRealtime() && &light->sceneObject().scene() == &scene)
                    visited.push_back(light);
        }
    }
    return visited;
}

}  // namespace lframe
