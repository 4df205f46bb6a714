/*
 * Owns the open bundles and the kept assets for one engine at a time. get() attaches the registry
 * to the running frame loop, remove() moves a bundle from the open list to the closed one, and the
 * end-of-frame phase frees what was closed. Shutdown unloads everything and detaches.
 */
#include "engine/assets/detail/AssetRegistry.h"

#include <algorithm>

#include "engine/assets/AssetBundle.h"
#include "engine/frame/FrameLoop.h"

namespace engine::detail {
namespace {

AssetRegistry& instance() {
    // Never destroyed: an engine that outlives main() (a static one) still finds it at shutdown.
    static AssetRegistry* registry = new AssetRegistry;
    return *registry;
}

}  // namespace

AssetRegistry& AssetRegistry::get() {
    AssetRegistry& registry = instance();
    FrameLoop& loop = FrameLoop::instance();
    if (registry.loop_ != &loop) {
        // A new engine (tests make one per case): nothing of the last one is valid here.
        registry.open_.clear();
        registry.closed_.clear();
        registry.kept_.clear();
        registry.loop_ = &loop;
        loop.addSystem(registry, {FramePhase::EndOfFrame});
    }
    return registry;
}

std::vector<AssetBundle*> AssetRegistry::openBundles() {
    // Goes through instance() because get() would attach; bundles left from a different loop are
    // not reported.
    AssetRegistry& registry = instance();
    std::vector<AssetBundle*> out;
    if (registry.loop_ == nullptr || registry.loop_ != FrameLoop::current()) return out;
    for (const auto& bundle : registry.open_) out.push_back(bundle.get());
    return out;
}

AssetBundle& AssetRegistry::add(std::unique_ptr<AssetBundle> bundle) {
    open_.push_back(std::move(bundle));
    return *open_.back();
}

void AssetRegistry::remove(AssetBundle& bundle) {
    auto it =
        std::find_if(open_.begin(), open_.end(), [&](const auto& b) { return b.get() == &bundle; });
    if (it == open_.end()) return;
    // Ownership moves before the erase, which would otherwise destroy the bundle at once.
    closed_.push_back(std::move(*it));
    open_.erase(it);
}

void AssetRegistry::keep(LoadedAsset asset) {
    kept_.push_back(std::move(asset));
}

void AssetRegistry::destroyKept(Asset& asset) {
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->main() == &asset) {
            it->unload();
            kept_.erase(it);
            return;
        }
    }
}

void AssetRegistry::runPhase(FramePhase phase) {
    if (phase == FramePhase::EndOfFrame) closed_.clear();
}

void AssetRegistry::onShutdown() {
    // Taken out of the member first, so a remove() during unload() finds nothing and cannot alter
    // the list being walked.
    auto open = std::move(open_);
    open_.clear();
    for (auto& bundle : open) bundle->unload(true);
    closed_.clear();
    for (auto& asset : kept_) asset.unload();
    kept_.clear();
    if (loop_ != nullptr) loop_->removeSystem(*this);
    // Makes the next get() attach again, even if a new loop has the old one's address.
    loop_ = nullptr;
}

}  // namespace engine::detail
