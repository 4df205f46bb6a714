// The bundle builder: scans the asset folder, checks names and references, writes the bundles
// and the manifest with fixed entry order and times.
#include "engine/assets/BundleBuilder.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/assets/Texture.h"
#include "engine/assets/detail/BundleIndex.h"
#include "engine/assets/detail/ComponentPreparation.h"
#include "engine/assets/detail/ObjectFileCheck.h"
#include "engine/assets/detail/SafeName.h"
#include "engine/data/JsonRecord.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/detail/ReadFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using detail::readFile;

// 1980-01-01 00:00:00 in MS-DOS form, the earliest time a zip entry can carry.
constexpr zip_uint16_t kDosTime = 0;
// The date packs years since 1980, month and day into 7, 4 and 5 bits: year 0, month 1, day 1 give
// 32 + 1 = 33.
constexpr zip_uint16_t kDosDate = (1 << 5) | 1;
constexpr int kDeflateLevel = 6;
// The name is reserved: scan refuses a folder that would produce it, and the clean-up at the end
// of a build keeps it.
constexpr std::string_view kManifestBundle = "Bundle.b";

/// A zip archive written entry by entry from memory, every entry with the fixed time.
class ZipOut {
public:
    // libzip writes to disk in zip_close, not here, so an existing file at the path keeps its
    // content until close() succeeds.
    bool open(const fs::path& path, std::string& error) {
        int code = 0;
        archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (archive_ == nullptr) {
            // Without an archive there is no handle to ask for a message, only a code; the text
            // must be copied out before zip_error_fini releases it.
            zip_error_t e;
            zip_error_init_with_code(&e, code);
            error = "cannot create " + path.generic_string() + ": " + zip_error_strerror(&e);
            zip_error_fini(&e);
            return false;
        }
        path_ = path;
        return true;
    }
    ~ZipOut() {
        // Reached with an open archive when a step failed or close() was not called: the pending
        // entries are dropped and nothing is written.
        if (archive_ != nullptr) zip_discard(archive_);
    }

    bool add(const std::string& name, std::string_view bytes, bool deflate, std::string& error) {
        void* copy = nullptr;
        // libzip reads the data at zip_close, when the caller's buffer may be gone, so it gets its
        // own copy. An empty entry skips this, because malloc(0) may return null and would look
        // like lack of memory; a null buffer of length 0 is accepted.
        if (!bytes.empty()) {
            copy = std::malloc(bytes.size());
            if (copy == nullptr) {
                error = "out of memory";
                return false;
            }
            std::memcpy(copy, bytes.data(), bytes.size());
        }
        // The last argument hands the copy to libzip, which releases it with free(); hence malloc
        // above and not new. If no source is made, the copy is still ours to free.
        zip_source_t* source = zip_source_buffer(archive_, copy, bytes.size(), 1);
        if (source == nullptr) {
            std::free(copy);
            return fail("cannot add " + name, error);
        }
        // Once added, the source belongs to the archive. Only on failure must it be freed here,
        // and that frees the copy with it.
        const zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return fail("cannot add " + name, error);
        }
        const auto i = static_cast<zip_uint64_t>(index);
        const int method = deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
        // The fixed time keeps the clock out of the archive, so two builds of the same files do
        // not differ by their dates.
        if (zip_set_file_compression(archive_, i, method, deflate ? kDeflateLevel : 0) != 0 ||
            zip_file_set_dostime(archive_, i, kDosTime, kDosDate, 0) != 0)
            return fail("cannot set the entry " + name, error);
        ++entries_;
        return true;
    }

    bool close(std::string& error) {
        if (entries_ == 0) {
            // libzip writes no file for an archive without entries.
            zip_discard(archive_);
            archive_ = nullptr;
            static constexpr char kEmpty[22] = {'P', 'K', '\x05', '\x06'};
            auto written = writeFileAtomically(path_, std::string_view(kEmpty, sizeof kEmpty));
            if (!written) error = written.error();
            return written.ok();
        }
        if (zip_close(archive_) != 0) {
            fail("cannot write " + path_.generic_string(), error);
            return false;
        }
        archive_ = nullptr;
        return true;
    }

private:
    bool fail(const std::string& what, std::string& error) {
        error = what + ": " + zip_strerror(archive_);
        return false;
    }
    zip_t* archive_ = nullptr;
    fs::path path_;
    std::size_t entries_ = 0;
};

struct Source {
    std::string name;      // "ui/Login"
    std::string relative;  // "ui/Login.template"
    fs::path file;
    const AssetTypeInfo* type = nullptr;
    std::string bundle;
    std::string bytes;
    std::vector<std::string> references;  // other bundles' assets
    std::vector<std::string> components;  // the component types a template or scene names
    /// Files the asset names beside it (a model's buffers and images): the path below the asset
    /// folder, and the bytes.
    std::vector<std::pair<std::string, std::string>> companions;
    AssetFileInfo info;
    fs::path sheetFile;  // an image's sprite sheet, or empty
    std::string sheetBytes;
};

// Looks at the last piece of the path alone: ".cache" is hidden, "ui/.cache/a.png" is not, so the
// walk has to stop at the hidden folder itself.
bool hidden(const fs::path& piece) {
    const std::string text = piece.filename().string();
    return !text.empty() && text.front() == '.';
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// Every {"asset": name} below `json`, with its JSON path.
void collectReferences(const OrderedJson& json, const std::string& path,
                       std::vector<std::pair<std::string, std::string>>& out) {
    if (json.is_object()) {
        // A reference has exactly one member. An object with "asset" and a second member is
        // ordinary data, and its members are searched in turn.
        if (json.size() == 1) {
            auto asset = json.find("asset");
            if (asset != json.end() && asset->is_string()) {
                out.emplace_back(asset->get<std::string>(), path);
                return;
            }
        }
        // For {"objects":[{"image":{"asset":"ui/Icon"}}]} the path grows from "objects" to
        // "objects[0]" to "objects[0].image", and the result is the pair "ui/Icon",
        // "objects[0].image".
        for (auto it = json.begin(); it != json.end(); ++it)
            collectReferences(*it, path.empty() ? it.key() : path + "." + it.key(), out);
    } else if (json.is_array()) {
        for (std::size_t i = 0; i < json.size(); ++i)
            collectReferences(json[i], path + "[" + std::to_string(i) + "]", out);
    }
}

/// Gives each sprite sheet file to the image of the same name beside it.
bool attachSheets(const BundleBuildOptions& options, std::vector<fs::path>& sheets,
                  std::vector<Source>& sources, std::string& error) {
    std::sort(sheets.begin(), sheets.end());
    for (const fs::path& sheet : sheets) {
        const std::string relative = sheet.lexically_relative(options.assetDir).generic_string();
        const std::string name = fs::path(relative).replace_extension().generic_string();
        auto image = std::find_if(sources.begin(), sources.end(), [&](const Source& s) {
            return s.name == name && s.type->name == "sprite";
        });
        if (image == sources.end()) {
            error = relative + ": a sprite sheet needs an image of the same name beside it";
            return false;
        }
        image->sheetFile = sheet;
    }
    return true;
}

/// Reads an image's sprite sheet and checks it against the image.
bool readSheet(Source& s, std::string& error) {
    if (s.sheetFile.empty()) return true;
    const std::string relative =
        fs::path(s.relative).replace_extension(SpriteSheet::kExtension).generic_string();
    if (!readFile(s.sheetFile, s.sheetBytes)) {
        error = s.sheetFile.generic_string() + " cannot be read";
        return false;
    }
    auto texture = Texture::decode(s.name, s.bytes);
    if (!texture) {
        error = s.relative + ": " + texture.error();
        return false;
    }
    std::vector<std::unique_ptr<Sprite>> sprites;
    if (!makeSprites(s.name, Ref<Texture>(**texture), s.sheetBytes, sprites, error)) {
        error = relative + ": " + error;
        return false;
    }
    return true;
}

bool scan(const BundleBuildOptions& options, std::vector<Source>& sources, std::string& error) {
    std::vector<fs::path> sheets;
    std::error_code ec;
    if (!fs::is_directory(options.assetDir, ec)) {
        error = options.assetDir.generic_string() + " is not a folder";
        return false;
    }
    std::vector<fs::path> top;
    for (const auto& entry : fs::directory_iterator(options.assetDir, ec))
        if (!hidden(entry.path())) top.push_back(entry.path());
    if (ec) {
        error = "cannot read " + options.assetDir.generic_string() + ": " + ec.message();
        return false;
    }
    std::sort(top.begin(), top.end());
    for (const fs::path& folder : top) {
        if (!fs::is_directory(folder, ec)) {
            error = folder.generic_string() +
                    " lies directly in the asset folder; assets go into a bundle folder";
            return false;
        }
        const std::string bundle = folder.filename().string() + ".b";
        if (lowerCase(bundle) == lowerCase(std::string(kManifestBundle))) {
            error = folder.generic_string() + ": \"Bundle\" is the manifest bundle's name";
            return false;
        }
        for (auto it = fs::recursive_directory_iterator(folder, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            const fs::path& path = it->path();
            if (hidden(path)) {
                if (it->is_directory(ec)) it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file(ec) || path.extension() == ".meta") continue;
            if (path.extension() == SpriteSheet::kExtension) {
                sheets.push_back(path);  // belongs to the image beside it
                continue;
            }
            Source source;
            source.file = path;
            source.relative = path.lexically_relative(options.assetDir).generic_string();
            const fs::path withoutExtension = fs::path(source.relative).replace_extension();
            source.name = withoutExtension.generic_string();
            source.type = &assetTypeForFile(source.relative);
            source.bundle = bundle;
            sources.push_back(std::move(source));
        }
        if (ec) {
            error = "cannot read " + folder.generic_string() + ": " + ec.message();
            return false;
        }
    }
    std::sort(sources.begin(), sources.end(),
              [](const Source& a, const Source& b) { return a.relative < b.relative; });
    return attachSheets(options, sheets, sources, error);
}

/// Checks the kinds that need it (models) and packs the files they name with them: those files
/// are the asset's, not assets of their own.
bool claimNamedFiles(std::vector<Source>& sources, std::string& error) {
    std::set<std::string> claimed;
    for (Source& s : sources) {
        if (!readFile(s.file, s.bytes)) {
            error = s.file.generic_string() + " cannot be read";
            return false;
        }
        const fs::path folder = s.file.parent_path();
        auto readRelated = [&folder](std::string_view path, std::vector<unsigned char>& out,
                                     std::string& problem) {
            if (!detail::isSafeRelativeName(path)) {
                problem = "the path \"" + std::string(path) + "\" leaves the asset's folder";
                return false;
            }
            if (!readFile(folder / fs::path(std::string(path)), out)) {
                problem = "there is no such file";
                return false;
            }
            return true;
        };
        const Result<void> checked = checkAssetFile(
            {s.name, s.type->name, s.bytes, s.relative, nullptr, readRelated}, s.info);
        if (!checked) {
            error = s.relative + ": " + checked.error();
            return false;
        }
        std::string problem;
        const fs::path base = fs::path(s.relative).parent_path();
        for (const std::string& file : s.info.files) {
            std::vector<unsigned char> bytes;
            readRelated(file, bytes, problem);
            const std::string relative = (base / file).lexically_normal().generic_string();
            s.companions.emplace_back(relative, std::string(bytes.begin(), bytes.end()));
            claimed.insert(relative);
        }
    }
    std::erase_if(sources, [&](const Source& s) { return claimed.contains(s.relative); });
    return true;
}

bool checkNames(const std::vector<Source>& sources, std::string& error) {
    std::map<std::string, const Source*> names;
    std::map<std::string, const Source*> scenes;
    for (const Source& s : sources) {
        // Names lack the extension, so ui/Icon.png and ui/Icon.txt clash as "ui/Icon". readAndLink
        // and buildBundles rely on names being unique.
        if (auto [it, added] = names.emplace(s.name, &s); !added) {
            error = "the asset name " + s.name + " is used by " + it->second->relative + " and " +
                    s.relative;
            return false;
        }
        if (s.type->name == "scene") {
            // Scenes are looked up by their last piece across all open bundles, so ui/Main.scene
            // and game/Main.scene clash as "Main" although their asset names differ.
            const std::string scene = fs::path(s.name).filename().string();
            if (auto [it, added] = scenes.emplace(scene, &s); !added) {
                error = "the scene name " + scene + " is used by " + it->second->relative +
                        " and " + s.relative;
                return false;
            }
        }
    }
    return true;
}

/// The builder's check of a template or scene against the component registry.
bool checkComponents(const Source& s, const OrderedJson& json, BundleBuildReport& report,
                     std::string& error) {
    std::vector<detail::UnknownComponentType> unknown;
    try {
        detail::checkObjectFile(json, s.type->name == "scene", unknown);
    } catch (const JsonError& e) {
        error = s.relative + ": " + e.what();
        return false;
    }
    for (const auto& type : unknown)
        report.warnings.push_back(s.relative + ": " + type.path + ": unknown component type " +
                                  type.name +
                                  "; its fields and the calls bound to it are not "
                                  "checked");
    return true;
}

bool readAndLink(std::vector<Source>& sources, BundleBuildReport& report, std::string& error) {
    std::map<std::string, const Source*> byName;
    for (const Source& s : sources) byName.emplace(s.name, &s);
    for (Source& s : sources) {
        // The bytes were read when the named files were claimed.
        if (!readSheet(s, error)) return false;
        if (!s.type->referencesByJson) continue;
        OrderedJson json;
        try {
            json = parseJson(s.bytes);
        } catch (const JsonError& e) {
            // Templates and scenes must be JSON; other kinds only may hold references.
            if (s.type->name == "template" || s.type->name == "scene") {
                error = s.relative + ": " + e.what();
                return false;
            }
            continue;
        }
        if (s.type->name == "template" || s.type->name == "scene") {
            if (!checkComponents(s, json, report, error)) return false;
            s.components = detail::componentTypesOf(json);
        }
        std::vector<std::pair<std::string, std::string>> found;
        collectReferences(json, "", found);
        std::set<std::string> others;
        for (const auto& [name, path] : found) {
            auto target = byName.find(name);
            const AssetPartName split = splitAssetPart(name);
            if (target == byName.end() && !split.part.empty()) {
                // A part of an asset: the asset must have it, where its kind says what it has.
                target = byName.find(std::string(split.asset));
                if (target != byName.end() && target->second->info.checked &&
                    std::find(target->second->info.parts.begin(), target->second->info.parts.end(),
                              split.part) == target->second->info.parts.end()) {
                    error = s.relative + ": " + path + ": refers to " + std::string(split.part) +
                            " of " + std::string(split.asset) + ", which has no such part";
                    return false;
                }
            }
            if (target == byName.end()) {
                error = s.relative + ": " + path + ": refers to the asset " + name +
                        ", which does not exist";
                return false;
            }
            if (target->second->bundle != s.bundle) others.insert(target->second->name);
        }
        s.references.assign(others.begin(), others.end());
    }
    return true;
}

/// Cycles of the dependency graph: one path per strongly connected group of two or more.
std::vector<std::vector<std::string>> findCycles(
    const std::map<std::string, std::set<std::string>>& graph) {
    // Tarjan's algorithm: index is the order of first visit, low the smallest index known to be
    // reachable within the current stack. With a.b and b.b referring to each other and c.b to a.b,
    // a gets 0 and b gets 1 with low 0; back at a, low equals index and both are popped as one
    // group. c gets 2 and ends alone.
    std::map<std::string, int> index;
    std::map<std::string, int> low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> groups;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        // at() needs every target to be a key of the graph; buildBundles adds each bundle, even
        // one without dependencies.
        for (const std::string& w : graph.at(v)) {
            if (!index.contains(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.contains(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] == index[v]) {
            std::vector<std::string> group;
            std::string w;
            do {
                w = stack.back();
                stack.pop_back();
                onStack.erase(w);
                group.push_back(w);
            } while (w != v);
            // A group of one is no cycle, as no bundle has an edge to itself.
            if (group.size() > 1) groups.push_back(std::move(group));
        }
    };
    for (const auto& [v, edges] : graph)
        if (!index.contains(v)) visit(v);

    std::vector<std::vector<std::string>> cycles;
    for (auto& group : groups) {
        std::set<std::string> members(group.begin(), group.end());
        // The smallest name as the start makes the reported cycle the same on every run.
        const std::string start = *members.begin();
        // A shortest way round from the group's first bundle back to it.
        std::map<std::string, std::string> from;
        std::vector<std::string> queue{start};
        std::string last;
        // Breadth first, so the first edge back to start closes a shortest ring; last is the
        // bundle that edge leaves from. One is always found, because every member of the group can
        // reach start.
        for (std::size_t i = 0; i < queue.size() && last.empty(); ++i) {
            for (const std::string& w : graph.at(queue[i])) {
                if (!members.contains(w)) continue;
                if (w == start) {
                    last = queue[i];
                    break;
                }
                if (!from.contains(w)) {
                    from[w] = queue[i];
                    queue.push_back(w);
                }
            }
        }
        std::vector<std::string> path{start};
        // Walks back from last, inserting each bundle right after start: for a, b, c in a ring the
        // path grows from a to a c to a b c, and the closing a follows.
        for (std::string v = last; v != start; v = from.at(v)) path.insert(path.begin() + 1, v);
        path.push_back(start);
        cycles.push_back(std::move(path));
    }
    return cycles;
}

// Each entry is a name with its bytes and whether to deflate them. The index goes in first. An
// early return leaves an older bundle at this path as it was, since only close() writes.
bool writeBundle(
    const fs::path& file, const detail::BundleIndex& index,
    const std::vector<std::pair<std::string, std::pair<std::string_view, bool>>>& entries,
    std::string& error) {
    ZipOut zip;
    if (!zip.open(file, error)) return false;
    if (!zip.add(std::string(detail::kBundleIndexEntry), toJsonText(index, true), true, error))
        return false;
    for (const auto& [name, content] : entries)
        if (!zip.add(name, content.first, content.second, error)) return false;
    return zip.close(error);
}

// libzip writes an archive to "<target>.XXXXXX" (six of [0-9a-z]) and renames it over the
// target when it closes; a build killed before that leaves the temporary behind.
bool isZipTemporaryOf(std::string_view name, std::string_view target) {
    constexpr std::size_t kRandom = 6;
    if (name.size() != target.size() + 1 + kRandom || !name.starts_with(target) ||
        name[target.size()] != '.')
        return false;
    return std::all_of(name.end() - kRandom, name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

void removeIfZipTemporary(const fs::directory_entry& entry, std::string_view target) {
    std::error_code ec;
    if (entry.is_regular_file(ec) && isZipTemporaryOf(entry.path().filename().string(), target))
        fs::remove(entry.path(), ec);
}

// What killed builds left in the bundle folder: libzip's temporaries of any bundle ("ui.b.x1y2z3",
// also of bundles no longer built) and the atomic writer's.
void removeKilledBundleWrites(const fs::path& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        const auto stem = name.rfind(".b.");
        if (stem != std::string::npos) removeIfZipTemporary(entry, name.substr(0, stem + 2));
    }
    removeTemporaryLeftovers(dir, false);
}

void removeStaleBundles(const fs::path& dir, const std::set<std::string>& keep) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        // Only ".b" files directly in the output folder are candidates. A file that cannot be
        // removed stays there without failing the build.
        const fs::path& p = entry.path();
        if (entry.is_regular_file(ec) && p.extension() == ".b" &&
            !keep.contains(p.filename().string()))
            fs::remove(p, ec);
    }
}

// The build, filling `report`; false with `error` set when it fails.
bool build(const BundleBuildOptions& options, BundleBuildReport& report, std::string& error) {
    removeKilledBundleWrites(options.outDir / "Bundle");
    std::vector<Source> sources;
    if (!scan(options, sources, error) || !claimNamedFiles(sources, error) ||
        !checkNames(sources, error) || !readAndLink(sources, report, error))
        return false;

    std::map<std::string, std::vector<const Source*>> bundles;
    std::map<std::string, std::string> bundleOf;
    for (const Source& s : sources) {
        bundles[s.bundle].push_back(&s);
        bundleOf[s.name] = s.bundle;
    }
    std::map<std::string, std::set<std::string>> graph;
    for (const auto& [bundle, members] : bundles) {
        auto& deps = graph[bundle];
        for (const Source* s : members)
            for (const std::string& ref : s->references) deps.insert(bundleOf.at(ref));
    }
    report.cycles = findCycles(graph);

    std::error_code ec;
    const fs::path dir = options.outDir / "Bundle";
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot make " + dir.generic_string() + ": " + ec.message();
        return false;
    }
    BundleManifest::Document manifest;
    std::size_t done = 0;
    for (const auto& [bundle, members] : bundles) {
        detail::BundleIndex index;
        index.bundle = bundle;
        std::vector<std::pair<std::string, std::pair<std::string_view, bool>>> entries;
        BuiltBundle built{bundle, dir / bundle, {}, {}};
        for (const Source* s : members) {
            const std::string entry = std::string(detail::kAssetEntryFolder) + s->relative;
            index.assets.push_back(
                {s->name, std::string(s->type->name), entry, s->references, s->components});
            entries.push_back({entry, {s->bytes, !s->type->compressed}});
            for (const auto& [relative, bytes] : s->companions) {
                const std::string name = std::string(detail::kAssetEntryFolder) + relative;
                const bool known = std::any_of(entries.begin(), entries.end(),
                                               [&](const auto& e) { return e.first == name; });
                // Stored like the asset itself: its buffers are read straight into its meshes.
                if (!known) entries.push_back({name, {bytes, !s->type->compressed}});
            }
            if (!s->sheetFile.empty())
                entries.push_back(
                    {fs::path(entry).replace_extension(SpriteSheet::kExtension).generic_string(),
                     {s->sheetBytes, true}});
            built.assets.push_back(s->name);
            report.assetMap.emplace_back(s->name, bundle);
        }
        std::sort(entries.begin(), entries.end());
        std::sort(built.assets.begin(), built.assets.end());
        built.dependencies.assign(graph[bundle].begin(), graph[bundle].end());
        if (!writeBundle(built.file, index, entries, error)) return false;
        manifest.bundles.push_back({bundle, built.dependencies});
        report.bundles.push_back(std::move(built));
        if (options.progress) options.progress(++done, bundles.size() + 1, bundle);
    }

    detail::BundleIndex index;
    index.bundle = std::string(kManifestBundle);
    const std::string entry =
        std::string(detail::kAssetEntryFolder) + std::string(BundleManifest::kAssetName) + ".json";
    index.assets.push_back({std::string(BundleManifest::kAssetName), "manifest", entry, {}});
    const std::string manifestText = toJsonText(manifest, true);
    report.manifestFile = dir / std::string(kManifestBundle);
    if (!writeBundle(report.manifestFile, index, {{entry, {manifestText, true}}}, error))
        return false;
    if (options.progress)
        options.progress(++done, bundles.size() + 1, std::string(kManifestBundle));

    std::set<std::string> keep{std::string(kManifestBundle)};
    for (const auto& [bundle, members] : bundles) keep.insert(bundle);
    removeStaleBundles(dir, keep);
    std::sort(report.assetMap.begin(), report.assetMap.end());
    return true;
}

// The pack; false with `error` set when it fails.
bool pack(const fs::path& folder, const fs::path& archive, std::string& error) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec) && it->path().extension() != ".meta")
            files.push_back(it->path());
    }
    if (ec) {
        error = "cannot read " + folder.generic_string() + ": " + ec.message();
        return false;
    }
    std::vector<std::pair<std::string, fs::path>> entries;
    for (const fs::path& f : files)
        entries.emplace_back(f.lexically_relative(folder).generic_string(), f);
    std::sort(entries.begin(), entries.end());
    if (archive.has_parent_path()) fs::create_directories(archive.parent_path(), ec);
    const std::string target = archive.filename().string();
    for (const auto& entry : fs::directory_iterator(
             archive.has_parent_path() ? archive.parent_path() : fs::path("."), ec))
        removeIfZipTemporary(entry, target);
    ZipOut zip;
    if (!zip.open(archive, error)) return false;
    for (const auto& [name, file] : entries) {
        std::string bytes;
        if (!readFile(file, bytes)) {
            error = file.generic_string() + " cannot be read";
            return false;
        }
        if (!zip.add(name, bytes, true, error)) return false;
    }
    return zip.close(error);
}

}  // namespace

Result<BundleBuildReport> buildBundles(const BundleBuildOptions& options) {
    BundleBuildReport report;
    std::string error;
    if (!build(options, report, error)) return Failure{std::move(error)};
    return report;
}

Result<void> packFolder(const fs::path& folder, const fs::path& archive) {
    std::string error;
    if (!pack(folder, archive, error)) return Failure{std::move(error)};
    return {};
}

}  // namespace engine
