// The kinds of assets a bundle holds, the file extensions that name them, and the loaders that
// turn an asset's bytes into engine objects.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/log/Result.h"
#include "engine/object/Ref.h"

namespace engine {

class AssetResolver;
class SceneObject;

/// One kind of asset. The table is fixed: the bundle builder names each file's kind with it, and
/// every kind's loader is registered by the facility that owns the kind.
struct AssetTypeInfo {
    /// Stored in bundle indexes: "template", "scene", "sprite", "text", "manifest",
    /// "audioclip", "animationclip", "animatorcontroller", "overridecontroller", "videoclip",
    /// "font", "material", "model".
    std::string_view name;
    /// Lower case, with the dot; matched without regard to letter case. The order is the
    /// loaders' preference: of two files of one asset name, the kind listed first, and within a
    /// kind the extension listed first, is the one an asset folder loads.
    std::vector<std::string_view> extensions;
    /// The file is a JSON document whose {"asset": name} members are references to other assets.
    bool referencesByJson = false;
    /// Stored in bundles as it is: already compressed (images, sound, video), or read faster
    /// stored (models, whose buffers are copied straight into meshes).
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
    /// Reads a file that the asset names by a path relative to its own file ("Door.bin",
    /// "textures/Wood.png": what a glTF model's buffers and images are), from the bundle's
    /// archive or the asset folder; false with `error` set when there is no such file or the
    /// path climbs out of the asset's folder. Empty for bytes that come from nowhere else. The
    /// bytes land in `bytes` as they are read (a bundle's stored entry straight from the file).
    std::function<bool(std::string_view path, std::vector<unsigned char>& bytes,
                       std::string& error)>
        readRelated = {};
    /// An image's sprite sheet (engine/assets/SpriteSheet.h), empty without one.
    std::string_view sheet = {};
};

/// Turns an asset's bytes into `out`, or fails with the reason when they do not make an asset
/// (nothing of it may be left behind then).
using AssetLoader = std::function<Result<void>(const AssetSource& source, LoadedAsset& out)>;

/// Registers (or replaces) the loader of a kind of the table. The engine registers template,
/// scene, sprite, text and manifest; the facilities that own the other kinds register theirs with
/// ENGINE_ASSET_KIND (below).
///
/// \code
///   engine::registerAssetLoader(
///       "level", [](const engine::AssetSource& s, engine::LoadedAsset& out) -> engine::Result<> {
///           auto level = Level::parse(std::string(s.name), s.bytes);
///           if (!level) return engine::Failure{"not a level"};
///           out.objects.push_back(std::move(level));
///           return {};
///       });
/// \endcode
void registerAssetLoader(std::string_view type, AssetLoader loader);
/// Runs the kind's loader. Fails when no loader is registered for the kind, or with the loader's
/// reason; `out` then holds nothing.
[[nodiscard]] Result<void> loadAssetBytes(const AssetSource& source, LoadedAsset& out);

/// What the bundle builder learns of a file of a kind that needs more than its bytes checked as
/// JSON (a model): the files it names beside it (paths relative to it, read through
/// `source.readRelated`), which are packed with it, and the names of its parts, which references
/// ("models/Door#Wood") must name.
struct AssetFileInfo {
    std::vector<std::string> files;
    std::vector<std::string> parts;
    /// Whether the kind has a check at all (and so whether `parts` is the whole list).
    bool checked = false;
};
/// Whether the file loads (without making engine objects), and what it names; fails with the
/// reason when it does not load.
using AssetFileCheck = std::function<Result<void>(const AssetSource& source, AssetFileInfo& info)>;
/// Registers (or replaces) the check of a kind; the model facility registers "model"'s.
void registerAssetFileCheck(std::string_view type, AssetFileCheck check);
/// Runs the kind's check: done with an unchecked, empty `info` for a kind without one; the
/// check's failure otherwise.
[[nodiscard]] Result<void> checkAssetFile(const AssetSource& source, AssetFileInfo& info);

namespace detail {
/// Made at namespace scope by ENGINE_ASSET_KIND: registers the kind's loader and check.
struct AssetKindRegistrar {
    AssetKindRegistrar(std::string_view type, AssetLoader loader, AssetFileCheck check = {}) {
        registerAssetLoader(type, std::move(loader));
        if (check) registerAssetFileCheck(type, std::move(check));
    }
};
}  // namespace detail

/// Registers the loader of the kind `Kind` (a name of the table, written as it is: audioclip)
/// when the program starts, and optionally its bundle-build check. Put it in a .cpp file of the
/// facility that owns the kind: the build links every file that registers a kind or a component
/// type into each program whole (cmake/LFrameTargets.cmake), so a kind is never missing.
///
/// \code
///   ENGINE_ASSET_KIND(audioclip, loadAudioClip);
///   ENGINE_ASSET_KIND(model, loadModel, checkModel);
/// \endcode
#define ENGINE_ASSET_KIND(Kind, ...)                                                           \
    [[maybe_unused]] static const ::engine::detail::AssetKindRegistrar engineAssetKind##Kind { \
#Kind, __VA_ARGS__                                                                     \
    }

/// The first object of `asset` that `accepts` takes, main object first.
[[nodiscard]] Object* pickObject(const LoadedAsset& asset, bool (*accepts)(const Object&));

/// A reference to a part of an asset: "models/Door#Wood" names the part "Wood" of the asset
/// "models/Door" (a model's mesh, material, texture or clip by its name, or a node of its object
/// template by its path below the root: "models/Door#Panel/Knocker"). A name without '#' is the
/// whole asset (empty part); the last '#' separates, so a part holds none.
struct AssetPartName {
    std::string_view asset;
    std::string_view part;
};
[[nodiscard]] AssetPartName splitAssetPart(std::string_view name) noexcept;
/// The part `part` of `asset` (loaded as `assetName`) that `accepts` takes (any, when null): an
/// object whose asset name is "<assetName>#<part>", else the node at the path `part` below the
/// template's root. nullptr when there is none.
[[nodiscard]] Object* pickPart(const LoadedAsset& asset, std::string_view assetName,
                               std::string_view part, bool (*accepts)(const Object&));

}  // namespace engine
