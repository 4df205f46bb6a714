/*
 * Marks the graphic on the same object for a vertex rebuild when an effect is enabled, disabled or
 * destroyed; without a graphic nothing happens.
 */
#include "engine/ui/MeshEffect.h"

#include "engine/object/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

Graphic* MeshEffect::graphic() const {
    return sceneObject().getComponent<Graphic>();
}

void MeshEffect::rebuildGraphic() const {
    if (Graphic* g = graphic()) g->setVerticesDirty();
}

void MeshEffect::onEnabled() {
    rebuildGraphic();
}

void MeshEffect::onDisabled() {
    rebuildGraphic();
}

void MeshEffect::onDestroyed() {
    rebuildGraphic();
}

}  // namespace engine
