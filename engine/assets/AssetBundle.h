// Resource bundles: ".b" files holding named assets (templates, scenes, sprites, texts, clips...)
// that load by name, and unload with or without what was loaded from them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/FieldContext.h"
#include "engine/assets/detail/BundleIndex.h"
#include "engine/frame/AsyncOperation.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace engine {

class AssetResolver;
class SceneAsset;

namespace detail {
class BundleArchive;
class AssetRegistry;
}  // namespace detail

/// An open bundle file: a zip archive (libzip) with an index of its assets (name, kind, entry,
/// the other bundles' assets it refers to) and the assets themselves.
///
/// The archive stays open while the bundle is: a file replaced on disk (a version update) never
/// changes what an open bundle reads, and one file may be open as two independent bundles. An
/// asset's bytes are read and loaded the first time it is asked for; later asks answer the same
/// objects. An asset's references to assets of other bundles are looked up among the bundles open
/// at that moment; one that no open bundle holds reads as absent, with a warning.
///
/// unload(true) destroys every asset loaded from the bundle (handles to them read as absent;
/// scenes loaded from it and copies of its templates stay, their references to its assets reading
/// as absent); unload(false) keeps the loaded assets until the app ends (the manifest).
///
/// Failures log and answer neutrally: a file that is missing, not a zip archive or without a
/// valid index opens as no bundle; an asset whose bytes are damaged or do not load (JSON that does
/// not parse, an image that does not decode) is absent, logged as an error, and nothing of it is
/// kept. Main thread, but for the file open of openBundleAsync.
///
/// \code
///   auto open = engine::openBundleAsync(dir / "ui.b");
///   co_await *open;                                           // in a frame task
///   engine::Ref<engine::AssetBundle> ui = open->bundle();
///   if (!ui) co_return;                                       // the log says why
///   engine::Ref<engine::SceneObject> form = ui->loadAsset<engine::SceneObject>("ui/Login");
///   engine::Ref<engine::Sprite> icon = ui->loadAsset<engine::Sprite>("ui/Icon");
///   auto copy = engine::instantiate(*form, canvas.get());
///   ui->unload(true);                                         // form and icon read absent now
/// \endcode
class AssetBundle final : public Object {
public:
    ~AssetBundle() override;

    /// Opens a bundle file now, on the calling thread (tools, tests); absent when it cannot be
    /// opened (logged as a warning).
    [[nodiscard]] static Ref<AssetBundle> open(const std::filesystem::path& path);
    /// Every bundle open now, in the order they were opened.
    [[nodiscard]] static std::vector<AssetBundle*> openBundles();
    /// The scene asset whose scene name is `sceneName`, from the first open bundle that has one.
    [[nodiscard]] static Ref<SceneAsset> findScene(std::string_view sceneName);

    /// The file name ("ui.b").
    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }

    /// Every asset name, in index order.
    [[nodiscard]] std::vector<std::string> assetNames() const;
    /// Whether the bundle has the asset; for a part ("models/Door#Wood", AssetTypes.h), whether
    /// it has the asset the part belongs to.
    [[nodiscard]] bool contains(std::string_view assetName) const;
    /// The asset's kind ("sprite"), or empty.
    [[nodiscard]] std::string assetType(std::string_view assetName) const;
    /// The names of other bundles' assets the asset refers to.
    [[nodiscard]] std::vector<std::string> references(std::string_view assetName) const;

    /// The asset's main object, whatever its type (an image's Texture, a template's root). A
    /// part of an asset ("models/Door#Wood", AssetTypes.h) is that part. Absent when the bundle
    /// is unloaded or has no such asset or part, and when the asset cannot be read or loaded
    /// (logged as an error naming the bundle and the asset).
    Ref<Object> loadAsset(std::string_view assetName);
    /// The asset's first object that is a T: loadAsset<Sprite>("ui/Icon") is the image's sprite,
    /// loadAsset<SceneObject>("ui/Login") the template's root. Absent when it has none.
    template <class T>
    Ref<T> loadAsset(std::string_view assetName) {
        return refCast<T>(loadAsset(
            assetName,
            AssetQuery{"", [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; }}));
    }
    /// The asset's first object that `query` accepts; absent as loadAsset(name) is, and when no
    /// object is accepted.
    Ref<Object> loadAsset(std::string_view assetName, const AssetQuery& query);
    /// Every object of the asset, main object first (an image's Texture, then its Sprites);
    /// empty when the bundle has no such asset or it does not load.
    std::vector<Ref<Object>> loadAssetWithSubAssets(std::string_view assetName);
    /// Every asset whose main object is a T, loading each.
    template <class T>
    std::vector<Ref<T>> loadAllAssets() {
        std::vector<Ref<T>> out;
        for (const std::string& name : assetNames())
            if (auto asset = refCast<T>(loadAsset(name))) out.push_back(asset);
        return out;
    }

    /// Closes the archive; with `unloadAllLoadedObjects`, destroys what was loaded from it.
    /// Every handle to the bundle reads as absent afterwards.
    void unload(bool unloadAllLoadedObjects);

private:
    friend class detail::AssetRegistry;
    friend struct BundleOpening;

    struct Slot {
        const detail::BundleIndexEntry* entry = nullptr;
        std::optional<LoadedAsset> loaded;
        bool loading = false;
    };

    AssetBundle(std::filesystem::path path, std::unique_ptr<detail::BundleArchive> archive,
                detail::BundleIndex index);
    /// The asset, loaded now when it was not; nullptr when it cannot be.
    const LoadedAsset* loaded(std::string_view assetName);

    std::filesystem::path path_;
    std::string name_;
    std::unique_ptr<detail::BundleArchive> archive_;
    detail::BundleIndex index_;
    std::vector<Slot> slots_;
    std::unordered_map<std::string, std::size_t> byName_;
    std::shared_ptr<AssetResolver> resolver_;
};

/// The opening of a bundle file on an engine worker, completed on the main thread (phase
/// Completions) with the bundle, or with none when the file is missing, not a zip archive, or
/// has no valid index (the reason logged as a warning).
///
/// Progress: the worker reads the file through once before it opens it, and progress() is the
/// share of its bytes read so far (up to 0.99 until the open completes, then 1), so that a
/// loading bar over a large bundle moves; the loads that follow find the file in the system's
/// cache. bytesRead() and bytesTotal() give the counts.
///
/// \code
///   auto open = engine::openBundleAsync(dir / "models.b");
///   while (!open->isDone()) {
///       bar.setFillAmount(open->progress());
///       co_await engine::NextFrame{};
///   }
/// \endcode
class BundleOpenOperation final : public AsyncOperation {
public:
    explicit BundleOpenOperation(std::filesystem::path path) : path_(std::move(path)) {}
    [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }
    /// Absent until done, and when the open failed.
    [[nodiscard]] const Ref<AssetBundle>& bundle() const noexcept { return bundle_; }
    /// Any thread: bytes of the file read so far, and its size (0 until known).
    [[nodiscard]] std::uint64_t bytesRead() const noexcept {
        return bytesRead_.load(std::memory_order_relaxed);
    }
    [[nodiscard]] std::uint64_t bytesTotal() const noexcept {
        return bytesTotal_.load(std::memory_order_relaxed);
    }

private:
    friend struct BundleOpening;
    std::filesystem::path path_;
    Ref<AssetBundle> bundle_;
    std::atomic<std::uint64_t> bytesRead_{0};
    std::atomic<std::uint64_t> bytesTotal_{0};
};

/// Starts opening `path` on an engine worker (needs a running engine).
[[nodiscard]] std::shared_ptr<BundleOpenOperation> openBundleAsync(std::filesystem::path path);

/// Keeps an asset made in code (a sprite of generated pixels) until destroyAsset() or the end of
/// the app.
template <class T, class... Args>
Ref<T> createAsset(Args&&... args);
/// Destroys an asset made with createAsset; handles to it read as absent.
void destroyAsset(Asset& asset);

namespace detail {
Ref<Asset> keepAsset(std::unique_ptr<Asset> asset);
}

template <class T, class... Args>
Ref<T> createAsset(Args&&... args) {
    auto asset = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *asset;
    detail::keepAsset(std::move(asset));
    return Ref<T>(ref);
}

}  // namespace engine
