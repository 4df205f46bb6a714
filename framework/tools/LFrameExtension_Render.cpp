#include "tools/LFrameExtension_Render.h"

#include "engine/object/SceneObject.h"
#include "engine/render/Renderer.h"

namespace lframe::LFrameExtension {

void DoSetParticleSortLayer(const engine::Ref<engine::SceneObject>& object, int order) {
    engine::SceneObject* o = object.get();
    if (o == nullptr) return;
    for (engine::Renderer* r : o->getComponentsInChildren<engine::Renderer>(true))
        r->sortingOrder = order;
}

}  // namespace lframe::LFrameExtension
