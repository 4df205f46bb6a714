// Light components: registration of live lights and the lookup by type and layer.
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/object/SceneObject.h"

namespace engine {
namespace {

// Main thread only, like every component callback that changes it.
std::vector<Light*>& registry() {
    // Never destroyed: an engine kept in a static is destroyed at exit, after this file's
    // statics, and its components still leave the list then.
    static auto* lights = new std::vector<Light*>;
    return *lights;
}

}  // namespace

Light::~Light() {
    unregister();
}

void Light::onCreated() {
    if (registered_) return;
    registry().push_back(this);
    registered_ = true;
}

void Light::onDestroyed() {
    unregister();
}

void Light::unregister() noexcept {
    if (!registered_) return;
    auto& lights = registry();
    lights.erase(std::remove(lights.begin(), lights.end(), this), lights.end());
    registered_ = false;
}

const std::vector<Light*>& Light::allLights() noexcept {
    return registry();
}

std::vector<Light*> Light::getLights(LightType type, int layer) {
    std::vector<Light*> out;
    for (Light* light : registry()) {
        const SceneObject& object = light->sceneObject();
        if (light->type_ == type && object.layer() == layer && object.activeInHierarchy())
            out.push_back(light);
    }
    return out;
}

}  // namespace engine
