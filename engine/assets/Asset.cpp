/*
 * Tells under which name an object was loaded: an Asset carries its own, while a template's root
 * is looked up in a process-wide table keyed by its address.
 */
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
