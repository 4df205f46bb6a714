#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {
namespace {

// Main thread only, like every component.
std::vector<Renderer*>& registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

}  // namespace

Renderer::Renderer() {
    registry().push_back(this);
}

Renderer::~Renderer() {
    std::erase(registry(), this);
}

void Renderer::onDestroyed() {
    std::erase(registry(), this);
}

const std::vector<Renderer*>& Renderer::allRenderers() noexcept {
    return registry();
}

}  // namespace engine
