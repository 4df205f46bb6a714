#include "engine/assets/Asset.h"

#include <memory>
#include <unordered_map>

#include "engine/object/SceneObject.h"

namespace engine {
namespace {

struct TemplateName {
    std::shared_ptr<detail::Liveness> liveness;
    std::string name;
};

std::unordered_map<const Object*, TemplateName>& templateNames() {
    static std::unordered_map<const Object*, TemplateName> names;
    return names;
}

}  // namespace

std::string assetNameOf(const Object& object) {
    if (auto* asset = dynamic_cast<const Asset*>(&object)) return asset->assetName();
    auto& names = templateNames();
    auto it = names.find(&object);
    if (it == names.end()) return {};
    // The shared liveness can still be read after the root is gone. A new object may get the same
    // address, so a dead entry is dropped instead of answering with the old name.
    if (!it->second.liveness->alive) {
        names.erase(it);
        return {};
    }
    return it->second.name;
}

namespace detail {

void setTemplateAssetName(const SceneObject& root, std::string name) {
    auto& names = templateNames();
    // Forget the dead ones now and then, so that loading and unloading for hours stays bounded.
    if (names.size() > 64)
        std::erase_if(names, [](const auto& entry) { return !entry.second.liveness->alive; });
    names[&root] = {root.liveness(), std::move(name)};
}

}  // namespace detail
}  // namespace engine

namespace engine::detail {
namespace {

// Keyed by the value's address; an asset that is unloaded leaves at once.
std::unordered_map<const void*, const Asset*>& sharedAssets() {
    static std::unordered_map<const void*, const Asset*> assets;
    return assets;
}

}  // namespace

const Asset* sharedAssetOf(const void* value) noexcept {
    auto& assets = sharedAssets();
    auto it = assets.find(value);
    return it != assets.end() && it->second->isAlive() ? it->second : nullptr;
}

void rememberSharedAsset(const void* value, const Asset& asset) {
    sharedAssets()[value] = &asset;
}

void forgetSharedAsset(const void* value, const Asset& asset) noexcept {
    auto& assets = sharedAssets();
    if (auto it = assets.find(value); it != assets.end() && it->second == &asset) assets.erase(it);
}

}  // namespace engine::detail
