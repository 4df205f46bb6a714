// The kinds of assets a bundle holds, the file extensions that name them, and the loaders that
// turn an asset's bytes into engine objects.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/object/Ref.h"

namespace engine {

class AssetResolver;
class SceneObject;

/// One kind of asset. The table is fixed: the bundle builder names each file's kind with it, and
/// every kind's loader is registered by the facility that owns the kind.
struct AssetTypeInfo {
    /// Stored in bundle indexes: "template", "scene", "sprite", "text", "manifest",
    /// "audioclip", "animationclip", "animatorcontroller", "overridecontroller", "videoclip",
    /// "font", "material".
    std::string_view name;
    /// Lower case, with the dot; matched without regard to letter case. The order is the
    /// loaders' preference: of two files of one asset name, the kind listed first, and within a
    /// kind the extension listed first, is the one an asset folder loads.
    std::vector<std::string_view> extensions;
    /// The file is a JSON document whose {"asset": name} members are references to other assets.
    bool referencesByJson = false;
    /// Already compressed (images, sound, video): stored in bundles as it is.
    bool compressed = false;
};

/// Every kind, in the order above.
[[nodiscard]] const std::vector<AssetTypeInfo>& assetTypes();
[[nodiscard]] const AssetTypeInfo* findAssetType(std::string_view name);
/// The kind of a file by its extension; a file of an extension no kind claims is a "text" asset
/// (its bytes as they are).
[[nodiscard]] const AssetTypeInfo& assetTypeForFile(std::string_view fileName);

/// What one asset loaded into: its objects (main object first, then sub-objects, such as an
/// image's Sprite after its Texture), or, for an object template, its root.
struct LoadedAsset {
    std::vector<std::unique_ptr<Asset>> objects;
    Ref<SceneObject> root;

    /// The main object: the template's root, or the first object.
    [[nodiscard]] Object* main() const;
    /// Makes every handle to the asset's objects read as absent and frees them; destroys a
    /// template's objects.
    void unload();
};

/// The input of a loader.
struct AssetSource {
    std::string_view name;
    std::string_view type;
    std::string_view bytes;
    /// Names the asset in messages: "ui.b: ui/Login".
    std::string_view origin;
    /// Where the asset's own references to other assets are looked up.
    std::shared_ptr<AssetResolver> references;
};

/// Turns an asset's bytes into `out`; false with `error` set when they do not make an asset
/// (nothing of it may be left behind then).
using AssetLoader =
    std::function<bool(const AssetSource& source, LoadedAsset& out, std::string& error)>;

/// Registers (or replaces) the loader of a kind of the table. The engine registers template,
/// scene, sprite, text and manifest; the media facilities register theirs.
///
/// \code
///   engine::registerAssetLoader("audioclip", [](const engine::AssetSource& s,
///                                               engine::LoadedAsset& out, std::string& error) {
///       auto clip = AudioClip::decode(std::string(s.name), s.bytes, error);
///       if (!clip) return false;
///       out.objects.push_back(std::move(clip));
///       return true;
///   });
/// \endcode
void registerAssetLoader(std::string_view type, AssetLoader loader);
/// Runs the kind's loader; false with `error` set when there is none or it fails.
bool loadAssetBytes(const AssetSource& source, LoadedAsset& out, std::string& error);

/// The first object of `asset` that `accepts` takes, main object first.
[[nodiscard]] Object* pickObject(const LoadedAsset& asset, bool (*accepts)(const Object&));

}  // namespace engine
