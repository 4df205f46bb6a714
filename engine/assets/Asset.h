// The base of loaded assets that are not scene objects: sprites, textures, texts, scenes, the
// bundle manifest, and the typed assets other facilities add (audio clips, animation clips...).
#pragma once

#include <string>
#include <string_view>

#include "engine/object/Object.h"

namespace engine {

class SceneObject;

/// A loaded asset. Its owner (the bundle it came from, the asset folder, or the engine's store
/// for assets made in code) destroys it; handles (Ref) to it then read as absent. An object
/// template is not an Asset: it is its root SceneObject, kept in the engine's template store.
///
/// \code
///   engine::Ref<engine::Sprite> icon = bundle->loadAsset<engine::Sprite>("ui/Icon");
///   bundle->unload(true);
///   bool gone = !icon;   // true
/// \endcode
class Asset : public Object {
public:
    /// For the asset kinds: `name` is the asset's name (see assetName()).
    explicit Asset(std::string name) : name_(std::move(name)) {}
    /// The asset's name: its path under the asset folder without extension ("ui/Icon").
    [[nodiscard]] const std::string& assetName() const noexcept { return name_; }

    /// For owners: makes every handle read as absent. The owner frees the memory afterwards.
    void markUnloaded() noexcept { markDestroyed(); }

private:
    std::string name_;
};

/// The asset name of `object`: an Asset's own name, the name under which an object template's
/// root was loaded, or empty.
[[nodiscard]] std::string assetNameOf(const Object& object);

namespace detail {
/// Records the asset name of a template's root (the loaders call it).
void setTemplateAssetName(const SceneObject& root, std::string name);
}  // namespace detail

}  // namespace engine
