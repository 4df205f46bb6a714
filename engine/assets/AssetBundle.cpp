// Opening bundle files, loading their assets by name, unloading them.
#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <fstream>
#include <unordered_set>

#include "engine/assets/ObjectFile.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/assets/detail/AssetRegistry.h"
#include "engine/assets/detail/BundleArchive.h"
#include "engine/assets/detail/BundleResolver.h"
#include "engine/assets/detail/ComponentPreparation.h"
#include "engine/assets/detail/SafeName.h"
#include "engine/frame/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"

namespace engine {

/// What a worker hands the main thread: an archive with a checked index, or the reason.
struct BundleOpening {
    std::filesystem::path path;
    // Non-null at the end of run() only when the open, the index and check() have all succeeded.
    // Each later failure resets it, because finish() decides by this pointer alone.
    std::unique_ptr<detail::BundleArchive> archive;
    detail::BundleIndex index;
    std::string error;
    /// The asynchronous open that reports its progress; null for an open on the calling thread.
    BundleOpenOperation* reporting = nullptr;

    /// Worker side: reads the file through once, so that the bytes read make the progress and
    /// the loads that follow find the file in the system's cache. A file that cannot be read
    /// is left to the archive's open to report.
    void readThrough() {
        std::ifstream file(path, std::ios::binary);
        if (!file) return;
        file.seekg(0, std::ios::end);
        // tellg() gives -1 on failure, which is clamped to 0. The loop below then never runs, so
        // the division by total never sees a zero.
        const auto total = static_cast<std::uint64_t>(std::max<std::streamoff>(file.tellg(), 0));
        file.seekg(0);
        reporting->bytesTotal_.store(total, std::memory_order_relaxed);
        std::vector<char> chunk(std::size_t{1} << 20);
        std::uint64_t done = 0;
        // The last read usually comes up short and sets the stream's fail state, so the loop tests
        // gcount() and not the stream. A file of 2.5 MiB is counted as 1, 1 and 0.5 MiB, after
        // which done equals total.
        while (done < total &&
               file.read(chunk.data(), static_cast<std::streamsize>(chunk.size())).gcount() > 0) {
            done += static_cast<std::uint64_t>(file.gcount());
            reporting->bytesRead_.store(done, std::memory_order_relaxed);
            // The last bit of progress is the open itself, which completes on the main thread.
            reporting->setProgress(0.99f * static_cast<float>(done) / static_cast<float>(total));
        }
    }

    /// Worker side: opens the archive, checks its index and prepares the component types its
    /// templates and scenes name.
    void run() {
        // Only an asynchronous open has an operation to report to; readThrough() uses the pointer
        // without testing it.
        if (reporting != nullptr) readThrough();
        archive = detail::BundleArchive::open(path, error);
        if (!archive) return;
        std::string text;
        if (!archive->read(detail::kBundleIndexEntry, text, error)) {
            // The archive's own reason is kept inside the new text, since finish() logs only this
            // one string.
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
        // Must follow the parse and precede finish(): the bundle's constructor and loaded() rely
        // on the unique names and existing entries that check() establishes.
        if (!check()) {
            archive.reset();
            return;
        }
        // The list may name a type several times, once for each asset that uses it.
        std::vector<std::string> types;
        for (const auto& asset : index.assets)
            types.insert(types.end(), asset.components.begin(), asset.components.end());
        detail::prepareComponentTypes(types);
    }

    // Rejects the whole bundle at the first bad entry, leaving the reason in error. One bad asset
    // therefore makes every other asset in the file unavailable.
    bool check() {
        std::unordered_set<std::string> names;
        for (const auto& asset : index.assets) {
            if (asset.name.empty() || asset.type.empty()) {
                error = "the index holds an asset without a name or a kind";
                return false;
            }
            // insert() reports false for a name already seen. With a duplicate let through,
            // byName_ would keep the first index and the second asset could not be reached by
            // name.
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

    // Stores the bundle before complete(), so that code which sees the operation done also finds
    // its result. It is a member here because BundleOpening is the friend that may write bundle_.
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
        // The constructor is private and open to this struct as a friend, so make_unique cannot be
        // used.
        std::unique_ptr<AssetBundle> bundle(
            new AssetBundle(path, std::move(archive), std::move(index)));
        AssetBundle& added = detail::AssetRegistry::get().add(std::move(bundle));
        // The resolver needs a handle to the bundle, so it is made once the bundle exists and is
        // registered. It holds a Ref and not ownership, so it does not keep the bundle alive.
        added.resolver_ = std::make_shared<detail::BundleResolver>(Ref<AssetBundle>(added));
        return Ref<AssetBundle>(added);
    }
};

// Relies on the order of the members: path_ is declared before name_, so the file name is taken
// from the path already moved in.
AssetBundle::AssetBundle(std::filesystem::path path, std::unique_ptr<detail::BundleArchive> archive,
                         detail::BundleIndex index)
    : path_(std::move(path)),
      name_(path_.filename().string()),
      archive_(std::move(archive)),
      index_(std::move(index)) {
    // Slot i belongs to index_.assets[i], and byName_ maps a name to that same i. The slots point
    // into index_.assets, so neither vector may be resized after this constructor.
    slots_.resize(index_.assets.size());
    for (std::size_t i = 0; i < index_.assets.size(); ++i) {
        slots_[i].entry = &index_.assets[i];
        byName_.emplace(index_.assets[i].name, i);
    }
}

// Defined here because the header only forward-declares BundleArchive, and deleting it through the
// unique_ptr needs the full type.
AssetBundle::~AssetBundle() = default;

Ref<AssetBundle> AssetBundle::open(const std::filesystem::path& path) {
    // reporting stays null, so run() skips the extra pass over the file and opens the archive
    // directly.
    BundleOpening opening{path, nullptr, {}, {}};
    opening.run();
    return opening.finish();
}

std::shared_ptr<BundleOpenOperation> openBundleAsync(std::filesystem::path path) {
    FrameLoop& engine = FrameLoop::instance();
    detail::AssetRegistry::get();
    detail::knowComponentPreparations();
    // Copies the path for the operation before it is moved into the opening below; swapping the
    // two would leave the operation with a moved-from path.
    auto operation = std::make_shared<BundleOpenOperation>(path);
    auto opening = std::make_shared<BundleOpening>();
    opening->path = std::move(path);
    opening->reporting = operation.get();
    // The job holds both shared pointers, so the raw reporting pointer stays valid even when the
    // caller drops the returned operation. The queue is captured by reference and has to outlive
    // the job.
    engine.workers().run([opening, operation, &queue = engine.mainThreadQueue()] {
        opening->run();
        // finish() is posted and not called here, because it adds to the registry that main-thread
        // code reads.
        queue.post([opening, operation] { BundleOpening::deliver(*operation, opening->finish()); });
    });
    return operation;
}

std::vector<AssetBundle*> AssetBundle::openBundles() {
    return detail::AssetRegistry::openBundles();
}

// Compares only the part after the last slash: "levels/Start" has its slash at 6, so substr(7)
// gives "Start". A name without a slash is compared whole.
Ref<SceneAsset> AssetBundle::findScene(std::string_view sceneName) {
    for (AssetBundle* bundle : openBundles()) {
        for (const auto& asset : bundle->index_.assets) {
            if (asset.type != "scene") continue;
            const std::size_t slash = asset.name.rfind('/');
            std::string_view last =
                std::string_view(asset.name).substr(slash == std::string::npos ? 0 : slash + 1);
            // The first match ends the search even when it fails to load; later bundles with a
            // scene of that name are not tried.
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

// Tries the whole name before splitting off a part. For a part, true only promises that the asset
// is in the index, so loadAsset() can still answer absent.
bool AssetBundle::contains(std::string_view assetName) const {
    if (byName_.contains(std::string(assetName))) return true;
    const AssetPartName split = splitAssetPart(assetName);
    return !split.part.empty() && byName_.contains(std::string(split.asset));
}

std::string AssetBundle::assetType(std::string_view assetName) const {
    auto it = byName_.find(std::string(assetName));
    return it != byName_.end() ? index_.assets[it->second].type : std::string();
}

std::vector<std::string> AssetBundle::references(std::string_view assetName) const {
    auto it = byName_.find(std::string(assetName));
    return it != byName_.end() ? index_.assets[it->second].references : std::vector<std::string>{};
}

// A null accepts function asks for the main object, with no filter on its type.
Ref<Object> AssetBundle::loadAsset(std::string_view assetName) {
    return loadAsset(assetName, AssetQuery{"", nullptr});
}

Ref<Object> AssetBundle::loadAsset(std::string_view assetName, const AssetQuery& query) {
    if (!isAlive() || !archive_) return {};
    // The name is split only when the index lacks it whole, so an asset whose own name looks like
    // a part is still reachable.
    if (!byName_.contains(std::string(assetName))) {
        const AssetPartName split = splitAssetPart(assetName);
        if (split.part.empty()) return {};
        const LoadedAsset* asset = loaded(split.asset);
        return Ref<Object>(
            asset != nullptr ? pickPart(*asset, split.asset, split.part, query.accepts) : nullptr);
    }
    const LoadedAsset* asset = loaded(assetName);
    if (asset == nullptr) return {};
    return Ref<Object>(query.accepts != nullptr ? pickObject(*asset, query.accepts)
                                                : asset->main());
}

// Loads on first use and answers from the slot afterwards. Failures are not remembered, so the
// next ask tries the archive again. The pointer is valid until unload() empties the slot.
const LoadedAsset* AssetBundle::loaded(std::string_view assetName) {
    if (!isAlive() || !archive_) return nullptr;
    auto it = byName_.find(std::string(assetName));
    if (it == byName_.end()) return nullptr;
    // This reference survives nested loads of other assets, because slots_ keeps its size after
    // construction.
    Slot& slot = slots_[it->second];
    if (slot.loaded) return &*slot.loaded;
    // An asset whose references lead back to itself sees itself as absent.
    if (slot.loading) return nullptr;
    const detail::BundleIndexEntry& entry = *slot.entry;
    std::string bytes;
    std::string error;
    const std::string origin = name_ + ": " + entry.name;
    if (!archive_->read(entry.entry, bytes, error)) {
        Log::error("{0} cannot be read: {1}", origin, error);
        return nullptr;
    }
    // Files the asset names lie beside its entry in the archive.
    const std::string folder = std::filesystem::path(entry.entry).parent_path().generic_string();
    // Resolves a path against the entry's folder: for an entry "models/door.obj", "wood.png"
    // becomes "models/wood.png". The path is checked on its own before the joined name is looked
    // up.
    auto readRelated = [this, &folder](std::string_view path, std::vector<unsigned char>& out,
                                       std::string& problem) {
        const std::string name =
            folder.empty() ? std::string(path) : folder + "/" + std::string(path);
        if (!detail::isSafeRelativeName(path)) {
            problem = "the path \"" + std::string(path) + "\" leaves the asset's folder";
            return false;
        }
        if (!archive_->has(name)) {
            problem = "the bundle holds no file " + std::string(path) + " beside it";
            return false;
        }
        return archive_->read(name, out, problem);
    };
    // An image's sprite sheet travels beside it in the archive.
    std::string sheet;
    // A missing sheet is normal and leaves the string empty, but one that is present and
    // unreadable fails the whole asset.
    if (entry.type == "sprite") {
        const std::string sheetEntry =
            std::filesystem::path(entry.entry).replace_extension(SpriteSheet::kExtension).string();
        if (archive_->has(sheetEntry) && !archive_->read(sheetEntry, sheet, error)) {
            Log::error("{0} cannot be read: {1}", origin, error);
            return nullptr;
        }
    }
    // Filled as a local and moved into the slot only on success, so a failed load leaves the slot
    // empty.
    LoadedAsset loaded;
    // loadAssetBytes() can come back to this function through resolver_, and the flag is what
    // stops an asset from loading itself without end. It is cleared before the result is tested,
    // or a failed asset would read as absent for good.
    slot.loading = true;
    const Result<void> done = loadAssetBytes(
        {entry.name, entry.type, bytes, origin, resolver_, readRelated, sheet}, loaded);
    slot.loading = false;
    if (!done) {
        Log::error("{0} cannot be loaded: {1}", origin, done.error());
        return nullptr;
    }
    slot.loaded = std::move(loaded);
    return &*slot.loaded;
}

// A template's root goes first, then the other objects in their stored order, leaving out those
// already marked destroyed.
std::vector<Ref<Object>> AssetBundle::loadAssetWithSubAssets(std::string_view assetName) {
    std::vector<Ref<Object>> out;
    const LoadedAsset* asset = loaded(assetName);
    if (asset == nullptr) return out;
    if (asset->root) out.push_back(Ref<Object>(asset->root.get()));
    for (const auto& object : asset->objects)
        if (object->isAlive()) out.push_back(Ref<Object>(object.get()));
    return out;
}

// Assets that were never loaded have nothing to release. A second call returns at once, since the
// first one marks the bundle destroyed.
void AssetBundle::unload(bool unloadAllLoadedObjects) {
    if (!isAlive()) return;
    for (Slot& slot : slots_) {
        if (!slot.loaded) continue;
        if (unloadAllLoadedObjects) {
            slot.loaded->unload();
        } else {
            detail::AssetRegistry::get().keep(std::move(*slot.loaded));
        }
        // Moving out of an optional leaves it engaged, so the slot is reset in both cases.
        slot.loaded.reset();
    }
    archive_.reset();
    markDestroyed();
    // The registry has owned the bundle since finish(), so leaving it is the last step and no
    // member is used afterwards.
    detail::AssetRegistry::get().remove(*this);
}

void destroyAsset(Asset& asset) {
    detail::AssetRegistry::get().destroyKept(asset);
}

namespace detail {

// Takes the handle before the pointer is moved away. The asset is wrapped in a LoadedAsset so that
// it goes through the same keep() as the assets left by unload(false).
Ref<Asset> keepAsset(std::unique_ptr<Asset> asset) {
    Ref<Asset> ref(*asset);
    LoadedAsset loaded;
    loaded.objects.push_back(std::move(asset));
    AssetRegistry::get().keep(std::move(loaded));
    return ref;
}

// Asks the bundle that holds the reference first, then the others in the order they were opened.
// The first bundle that contains the name decides: if its object is refused or does not load,
// problem is set and no further bundle is tried.
Ref<Object> BundleResolver::resolve(std::string_view name, const AssetQuery& query,
                                    std::string& problem) {
    if (AssetBundle* own = bundle_.get(); own != nullptr && own->contains(name)) {
        Ref<Object> found = own->loadAsset(name, query);
        if (!found)
            problem = own->name() + " holds it, but not as " + std::string(query.description);
        return found;
    }
    for (AssetBundle* bundle : AssetBundle::openBundles()) {
        // The own bundle was already asked above. Once it is unloaded its handle reads null, and
        // then no bundle is skipped here.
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
