/*
 * Keeps the list of live renderers and each renderer's material slots. Shared materials and own
 * copies occupy the same vector: materials() overwrites the slots with copies, and ownCopies_
 * records which kind they hold. Colour animation goes through the property block instead, leaving
 * materials alone.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/Material.h"

namespace engine {
namespace {

// Main thread only, like every component.
std::vector<Renderer*>& registry() {
    // Never destroyed: an engine kept in a static is destroyed at exit, after this file's
    // statics, and its components still leave the list then.
    static auto* renderers = new std::vector<Renderer*>;
    return *renderers;
}

}  // namespace

Renderer::Renderer() {
    registry().push_back(this);
}

// Erasing a pointer that onDestroyed() already took out does nothing, so both may run.
Renderer::~Renderer() {
    std::erase(registry(), this);
}

void Renderer::onDestroyed() {
    std::erase(registry(), this);
}

// This is the live list itself: creating or destroying a renderer while looping over it
// invalidates the iterators.
const std::vector<Renderer*>& Renderer::allRenderers() noexcept {
    return registry();
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownCopies_ = false;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        materials_.front() = std::move(material);
    }
    // Without this reset, materials() would hand out the new shared material uncopied.
    ownCopies_ = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (!ownCopies_) {
        // By reference, so each copy lands in its slot; a material used in two slots becomes two
        // separate copies.
        for (auto& m : materials_)
            if (m) m = std::make_shared<Material>(*m);
        ownCopies_ = true;
    }
    return materials_;
}

std::shared_ptr<Material> Renderer::material() {
    const auto& own = materials();
    return own.empty() ? nullptr : own.front();
}

void Renderer::copySettingsFrom(const Renderer& other) {
    setEnabled(other.enabled());
    sortingOrder = other.sortingOrder;
    sortingLayerName = other.sortingLayerName;
    shadowCastingMode = other.shadowCastingMode;
    receiveShadows = other.receiveShadows;
}

Color Renderer::animatedColor() const {
    if (block_.hasColor("_Color")) return block_.getColor("_Color");
    if (auto m = sharedMaterial()) return m->color();
    return Color::white;
}

void Renderer::setAnimatedColor(const Color& color) {
    block_.setColor("_Color", color);
}

}  // namespace engine
