// Opening bundle files, loading their assets by name, unloading them.
#include "engine/assets/AssetBundle.h"

#include <unordered_set>

#include "engine/Engine.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/detail/AssetRegistry.h"
#include "engine/assets/detail/BundleArchive.h"
#include "engine/assets/detail/BundleResolver.h"
#include "engine/assets/detail/ComponentPreparation.h"
#include "engine/assets/detail/SafeName.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"

namespace engine {

/// What a worker hands the main thread: an archive with a checked index, or the reason.
struct BundleOpening {
    std::filesystem::path path;
    std::unique_ptr<detail::BundleArchive> archive;
    detail::BundleIndex index;
    std::string error;

    /// Worker side: opens the archive, checks its index and prepares the component types its
    /// templates and scenes name.
    void run() {
        archive = detail::BundleArchive::open(path, error);
        if (!archive) return;
        std::string text;
        if (!archive->read(detail::kBundleIndexEntry, text, error)) {
            error = "no index (" + error + ")";
            archive.reset();
            return;
        }
        try {
            readJsonText(text, index);
        } catch (const JsonError& e) {
            error = std::string("the index does not parse: ") + e.what();
            archive.reset();
            return;
        }
        if (!check()) {
            archive.reset();
            return;
        }
        std::vector<std::string> types;
        for (const auto& asset : index.assets)
            types.insert(types.end(), asset.components.begin(), asset.components.end());
        detail::prepareComponentTypes(types);
    }

    bool check() {
        std::unordered_set<std::string> names;
        for (const auto& asset : index.assets) {
            if (asset.name.empty() || asset.type.empty()) {
                error = "the index holds an asset without a name or a kind";
                return false;
            }
            if (!names.insert(asset.name).second) {
                error = "the index names the asset " + asset.name + " twice";
                return false;
            }
            if (!detail::isSafeRelativeName(asset.entry)) {
                error = "the index gives " + asset.name + " the unsafe entry name \"" +
                        asset.entry + "\"";
                return false;
            }
            if (!archive->has(asset.entry)) {
                error = "the index names the entry " + asset.entry + ", which the file lacks";
                return false;
            }
        }
        return true;
    }

    static void deliver(BundleOpenOperation& operation, Ref<AssetBundle> bundle) {
        operation.bundle_ = std::move(bundle);
        operation.complete();
    }

    /// Main-thread side: the bundle, or none with the reason logged.
    Ref<AssetBundle> finish() {
        if (!archive) {
            Log::warning("The bundle {0} cannot be opened: {1}", path.generic_string(), error);
            return {};
        }
        std::unique_ptr<AssetBundle> bundle(
            new AssetBundle(path, std::move(archive), std::move(index)));
        AssetBundle& added = detail::AssetRegistry::get().add(std::move(bundle));
        added.resolver_ = std::make_shared<detail::BundleResolver>(Ref<AssetBundle>(added));
        return Ref<AssetBundle>(added);
    }
};

AssetBundle::AssetBundle(std::filesystem::path path, std::unique_ptr<detail::BundleArchive> archive,
                         detail::BundleIndex index)
    : path_(std::move(path)),
      name_(path_.filename().string()),
      archive_(std::move(archive)),
      index_(std::move(index)) {
    slots_.resize(index_.assets.size());
    for (std::size_t i = 0; i < index_.assets.size(); ++i) {
        slots_[i].entry = &index_.assets[i];
        byName_.emplace(index_.assets[i].name, i);
    }
}

AssetBundle::~AssetBundle() = default;

Ref<AssetBundle> AssetBundle::open(const std::filesystem::path& path) {
    BundleOpening opening{path, nullptr, {}, {}};
    opening.run();
    return opening.finish();
}

std::shared_ptr<BundleOpenOperation> openBundleAsync(std::filesystem::path path) {
    Engine& engine = Engine::instance();
    detail::AssetRegistry::get();
    detail::knowComponentPreparations();
    auto operation = std::make_shared<BundleOpenOperation>(path);
    auto opening = std::make_shared<BundleOpening>();
    opening->path = std::move(path);
    engine.workers().run([opening, operation, &queue = engine.mainThreadQueue()] {
        opening->run();
        queue.post([opening, operation] { BundleOpening::deliver(*operation, opening->finish()); });
    });
    return operation;
}

std::vector<AssetBundle*> AssetBundle::openBundles() {
    return detail::AssetRegistry::openBundles();
}

Ref<SceneAsset> AssetBundle::findScene(std::string_view sceneName) {
    for (AssetBundle* bundle : openBundles()) {
        for (const auto& asset : bundle->index_.assets) {
            if (asset.type != "scene") continue;
            const std::size_t slash = asset.name.rfind('/');
            std::string_view last =
                std::string_view(asset.name).substr(slash == std::string::npos ? 0 : slash + 1);
            if (last == sceneName) return bundle->loadAsset<SceneAsset>(asset.name);
        }
    }
    return {};
}

std::vector<std::string> AssetBundle::assetNames() const {
    std::vector<std::string> out;
    out.reserve(index_.assets.size());
    for (const auto& asset : index_.assets) out.push_back(asset.name);
    return out;
}

bool AssetBundle::contains(std::string_view assetName) const {
    return byName_.contains(std::string(assetName));
}

std::string AssetBundle::assetType(std::string_view assetName) const {
    auto it = byName_.find(std::string(assetName));
    return it != byName_.end() ? index_.assets[it->second].type : std::string();
}

std::vector<std::string> AssetBundle::references(std::string_view assetName) const {
    auto it = byName_.find(std::string(assetName));
    return it != byName_.end() ? index_.assets[it->second].references : std::vector<std::string>{};
}

Ref<Object> AssetBundle::loadAsset(std::string_view assetName) {
    return loadAsset(assetName, AssetQuery{"", nullptr});
}

Ref<Object> AssetBundle::loadAsset(std::string_view assetName, const AssetQuery& query) {
    if (!isAlive() || !archive_) return {};
    auto it = byName_.find(std::string(assetName));
    if (it == byName_.end()) return {};
    Slot& slot = slots_[it->second];
    if (!slot.loaded) {
        // An asset whose references lead back to itself sees itself as absent.
        if (slot.loading) return {};
        const detail::BundleIndexEntry& entry = *slot.entry;
        std::string bytes;
        std::string error;
        const std::string origin = name_ + ": " + entry.name;
        if (!archive_->read(entry.entry, bytes, error)) {
            Log::error("{0} cannot be read: {1}", origin, error);
            return {};
        }
        LoadedAsset loaded;
        slot.loading = true;
        const bool ok =
            loadAssetBytes({entry.name, entry.type, bytes, origin, resolver_}, loaded, error);
        slot.loading = false;
        if (!ok) {
            Log::error("{0} cannot be loaded: {1}", origin, error);
            return {};
        }
        slot.loaded = std::move(loaded);
    }
    Object* found =
        query.accepts != nullptr ? pickObject(*slot.loaded, query.accepts) : slot.loaded->main();
    return Ref<Object>(found);
}

void AssetBundle::unload(bool unloadAllLoadedObjects) {
    if (!isAlive()) return;
    for (Slot& slot : slots_) {
        if (!slot.loaded) continue;
        if (unloadAllLoadedObjects) {
            slot.loaded->unload();
        } else {
            detail::AssetRegistry::get().keep(std::move(*slot.loaded));
        }
        slot.loaded.reset();
    }
    archive_.reset();
    markDestroyed();
    detail::AssetRegistry::get().remove(*this);
}

void destroyAsset(Asset& asset) {
    detail::AssetRegistry::get().destroyKept(asset);
}

namespace detail {

Ref<Asset> keepAsset(std::unique_ptr<Asset> asset) {
    Ref<Asset> ref(*asset);
    LoadedAsset loaded;
    loaded.objects.push_back(std::move(asset));
    AssetRegistry::get().keep(std::move(loaded));
    return ref;
}

Ref<Object> BundleResolver::resolve(std::string_view name, const AssetQuery& query,
                                    std::string& problem) {
    if (AssetBundle* own = bundle_.get(); own != nullptr && own->contains(name)) {
        Ref<Object> found = own->loadAsset(name, query);
        if (!found)
            problem = own->name() + " holds it, but not as " + std::string(query.description);
        return found;
    }
    for (AssetBundle* bundle : AssetBundle::openBundles()) {
        if (bundle == bundle_.get() || !bundle->contains(name)) continue;
        Ref<Object> found = bundle->loadAsset(name, query);
        if (!found)
            problem = bundle->name() + " holds it, but not as " + std::string(query.description);
        return found;
    }
    problem = "no open bundle holds it";
    return {};
}

}  // namespace detail
}  // namespace engine
