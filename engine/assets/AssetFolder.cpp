/*
 * Loads assets by name from loose files below a root folder and keeps each one until the folder is
 * unloaded or destroyed. The public loadAsset() overloads all lead to State::load(), which finds
 * the file, reads it, has loadAssetBytes() build the objects and stores them under the file's
 * relative path. References inside a file come back into the same load() through FolderResolver,
 * so loading can nest. The state is shared with that resolver only weakly, and a reference
 * resolved after the folder is gone reports a problem instead.
 */
#include "engine/assets/AssetFolder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/assets/detail/SafeName.h"
#include "engine/log/Log.h"
#include "engine/platform/detail/ReadFile.h"

namespace engine {

// Held by shared_ptr so that the resolver can watch it through a weak_ptr and notice when the
// folder is gone.
struct AssetFolder::State {
    std::filesystem::path root;
    // By file path below the root, so that one file is one asset whatever it was asked as.
    std::map<std::string, LoadedAsset> loaded;
    // Keys being loaded right now. A missing entry and a false one mean the same, as load() looks
    // keys up with operator[].
    std::map<std::string, bool> loading;
    std::shared_ptr<AssetResolver> resolver;

    std::filesystem::path find(std::string_view name,
                               std::span<const std::string_view> extensions) const;
    Object* load(std::string_view name, std::span<const std::string_view> extensions,
                 const AssetQuery& query);
};

namespace {

using detail::readFile;

/// Where a file of `extension` comes among files of one asset name: the kinds in their order,
/// each kind's extensions in its order (".png" before ".jpg"), then every other extension.
std::size_t extensionRank(const std::filesystem::path& extension) {
    // Counts the known extensions passed before a match, ignoring case. If the kinds listed
    // ".png", ".jpg" and then ".txt", ".JPG" would rank 1, ".txt" 2 and an unclaimed extension 3.
    std::string lower = extension.string();
    // The lambda takes unsigned char because tolower() is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t rank = 0;
    for (const AssetTypeInfo& type : assetTypes()) {
        for (std::string_view known : type.extensions) {
            if (known == lower) return rank;
            ++rank;
        }
    }
    return rank;
}

/// The folder's own assets answer its files' references.
class FolderResolver final : public AssetResolver {
public:
    // A shared_ptr here would form a cycle, since the state itself owns this resolver, and neither
    // would ever be freed.
    explicit FolderResolver(std::weak_ptr<AssetFolder::State> state) : state_(std::move(state)) {}
    Ref<Object> resolve(std::string_view name, const AssetQuery& query,
                        std::string& problem) override {
        auto state = state_.lock();
        if (!state) {
            problem = "its asset folder is gone";
            return {};
        }
        // Passes no extensions, so find() scans the folder for a file of that name. A null answer
        // covers a missing file, a failed load and an object the query refuses.
        Ref<Object> found(state->load(name, {}, query));
        if (!found) problem = "the asset folder has no such asset";
        return found;
    }

private:
    std::weak_ptr<AssetFolder::State> state_;
};

}  // namespace

// Works in two ways: with extensions it tries each in the caller's order, and without them it
// scans the folder and takes the best-ranked match. An empty path means nothing was found.
std::filesystem::path AssetFolder::State::find(std::string_view name,
                                               std::span<const std::string_view> extensions) const {
    // Passed to the file system calls so that a missing folder reads as no match and does not
    // throw.
    std::error_code ec;
    const std::filesystem::path base = root / std::filesystem::path(std::string(name));
    for (std::string_view extension : extensions) {
        std::filesystem::path candidate = base;
        // Appends to the name and does not replace an extension, so "Icon.v2" with ".png" is
        // looked for as "Icon.v2.png".
        candidate += std::string(extension);
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    // A caller that lists extensions gets only those; the folder is not scanned for other kinds.
    if (!extensions.empty()) return {};
    std::vector<std::filesystem::path> matches;
    const std::string stem = base.filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(base.parent_path(), ec)) {
        const auto& p = entry.path();
        // Leaves out ".meta" files and sprite sheets, which lie beside an asset under the same
        // stem and would otherwise compete with it.
        if (entry.is_regular_file(ec) && p.stem().string() == stem && p.has_extension() &&
            p.extension() != ".meta" && p.extension() != SpriteSheet::kExtension)
            matches.push_back(p);
    }
    // The order the loaders try extensions in, so that a reference finds here what a lookup with
    // the loaders' extension lists finds; by name among extensions no kind claims.
    std::sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) {
        const std::size_t ra = extensionRank(a.extension());
        const std::size_t rb = extensionRank(b.extension());
        return ra != rb ? ra < rb : a < b;
    });
    return matches.empty() ? std::filesystem::path() : matches.front();
}

Object* AssetFolder::State::load(std::string_view name,
                                 std::span<const std::string_view> extensions,
                                 const AssetQuery& query) {
    // Comes before any path is built from the name, because find() joins it to the root without a
    // check of its own.
    if (!detail::isSafeRelativeName(name)) {
        Log::error("Asset folder {0}: the asset name \"{1}\" is not a safe relative name",
                   root.generic_string(), name);
        return nullptr;
    }
    std::filesystem::path file = find(name, extensions);
    std::string_view part;
    // The whole name is tried as a file first, and only then split into asset and part. From here
    // on name is the asset alone, which is what loadAssetBytes() and pickPart() are given.
    if (file.empty()) {
        const AssetPartName split = splitAssetPart(name);
        if (split.part.empty()) return nullptr;
        file = find(split.asset, extensions);
        if (file.empty()) return nullptr;
        name = split.asset;
        part = split.part;
    }
    // The key includes the extension, as in "ui/Icon.png", so a lookup with ".png" and one without
    // extensions share a single entry.
    const std::string key = file.lexically_relative(root).generic_string();
    auto it = loaded.find(key);
    if (it == loaded.end()) {
        // The file is already being loaded further up the call stack, so a reference that leads
        // back to it reads as absent.
        if (loading[key]) return nullptr;
        std::string bytes;
        if (!readFile(file, bytes)) {
            Log::error("{0} cannot be read", file.generic_string());
            return nullptr;
        }
        const AssetTypeInfo& type = assetTypeForFile(key);
        // Files the asset names lie beside it, below its own folder.
        const std::filesystem::path folder = file.parent_path();
        // Reads a neighbouring file from disk relative to the asset's own folder, and tells an
        // unusable path apart from a file that could not be read.
        auto readRelated = [&folder](std::string_view path, std::vector<unsigned char>& out,
                                     std::string& problem) {
            if (!detail::isSafeRelativeName(path)) {
                problem = "the path \"" + std::string(path) + "\" leaves the asset's folder";
                return false;
            }
            if (!readFile(folder / std::filesystem::path(std::string(path)), out)) {
                problem = "there is no file " + std::string(path) + " beside it";
                return false;
            }
            return true;
        };
        // An image's sprite sheet lies beside it.
        std::string sheet;
        // The sheet is optional: without one the string stays empty, but a sheet that exists and
        // cannot be read fails the image too.
        if (type.name == "sprite") {
            const auto sheetFile =
                std::filesystem::path(file).replace_extension(SpriteSheet::kExtension);
            std::error_code ec;
            if (std::filesystem::is_regular_file(sheetFile, ec) && !readFile(sheetFile, sheet)) {
                Log::error("{0} cannot be read", sheetFile.generic_string());
                return nullptr;
            }
        }
        LoadedAsset asset;
        // Set around loadAssetBytes() alone, the step that can re-enter load(). The entry is
        // erased before the result is tested, so a failed asset can be asked for again.
        loading[key] = true;
        const Result<void> done =
            loadAssetBytes({name, type.name, bytes, key, resolver, readRelated, sheet}, asset);
        loading.erase(key);
        if (!done) {
            Log::error("{0} cannot be loaded: {1}", key, done.error());
            return nullptr;
        }
        // Stored only after success. Nested loads may have added entries meanwhile, but a std::map
        // never moves its elements, so objects handed out earlier stay where they are.
        it = loaded.emplace(key, std::move(asset)).first;
    }
    if (!part.empty()) return pickPart(it->second, name, part, query.accepts);
    return query.accepts != nullptr ? pickObject(it->second, query.accepts) : it->second.main();
}

AssetFolder::AssetFolder(std::filesystem::path root) : state_(std::make_shared<State>()) {
    state_->root = std::move(root);
    // Needs state_ to exist already, since the resolver takes its weak pointer from it.
    state_->resolver = std::make_shared<FolderResolver>(state_);
}

AssetFolder::~AssetFolder() {
    unloadAll();
}

const std::filesystem::path& AssetFolder::root() const noexcept {
    return state_->root;
}

Ref<Object> AssetFolder::loadAsset(std::string_view assetName,
                                   std::span<const std::string_view> extensions) {
    return Ref<Object>(state_->load(assetName, extensions, AssetQuery{"", nullptr}));
}

Ref<Object> AssetFolder::loadAsset(std::string_view assetName,
                                   std::span<const std::string_view> extensions,
                                   const AssetQuery& query) {
    return Ref<Object>(state_->load(assetName, extensions, query));
}

Ref<Object> AssetFolder::loadAsset(std::string_view assetName,
                                   const std::vector<std::string>& extensions,
                                   const AssetQuery& query) {
    // The views borrow the caller's strings, which is enough because load() finishes before this
    // returns. An empty list makes find() scan the folder, as with the other overloads.
    std::vector<std::string_view> views(extensions.begin(), extensions.end());
    return Ref<Object>(state_->load(assetName, views, query));
}

// Unloads every asset before dropping the entries. The folder stays usable: a later loadAsset()
// reads the file from disk again and builds new objects.
void AssetFolder::unloadAll() {
    for (auto& [key, asset] : state_->loaded) asset.unload();
    state_->loaded.clear();
}

}  // namespace engine
