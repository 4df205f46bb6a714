/*
 * Finds packaged scenes and their assets and reads scene files into parsed documents. Trouble with
 * the scene list is logged here, whereas a failed asset lookup or scene read hands its text back
 * to the caller through `problem` or `error`. File system queries use the error-code overloads, so
 * a missing folder or file gives an empty result instead of an exception.
 */
#include "engine/scenes/detail/SceneSources.h"

#include <algorithm>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/detail/BundleResolver.h"
#include "engine/assets/detail/ComponentPreparation.h"
#include "engine/assets/detail/SafeName.h"
#include "engine/log/Log.h"
#include "engine/platform/detail/ReadFile.h"

namespace engine::detail {
std::vector<SceneManager::ListedScene> readSceneList(const std::filesystem::path& packagedDir) {
    std::vector<SceneManager::ListedScene> out;
    const std::filesystem::path path = packagedDir / std::string(SceneManager::kSceneListFile);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return out;
    SceneListFile list;
    std::string text;
    if (!readFile(path, text)) {
        Log::error("The scene list {0} cannot be read", path.generic_string());
        return out;
    }
    try {
        readJsonText(text, list);
    } catch (const JsonError& e) {
        Log::error("The scene list {0} cannot be read: {1}", path.generic_string(), e.what());
        return out;
    }
    for (const std::string& entry : list.scenes) {
        if (!isSafeRelativeName(entry)) {
            Log::error("The scene list {0} names \"{1}\", which is not a relative path below it",
                       path.generic_string(), entry);
            // One bad entry costs only itself; the entries after it are still listed.
            continue;
        }
        const std::filesystem::path file(entry);
        // The scene's name is the file name without folder or extension: "levels/Intro.scene" is
        // listed as "Intro", with the path kept relative as written. Two entries with the same
        // stem are both listed, in file order.
        out.push_back({file.stem().string(), file});
    }
    return out;
}

std::filesystem::path findSceneFile(const std::filesystem::path& root, std::string_view sceneName) {
    std::vector<std::filesystem::path> matches;
    std::error_code ec;
    // A root that cannot be opened, or an error while stepping, ends the walk; matches found up to
    // then still count.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (p.extension() == SceneManager::kSceneExtension && p.stem() == sceneName &&
            it->is_regular_file(ec))
            matches.push_back(p);
    }
    // Directory iteration order is unspecified, so sorting makes the choice between scenes of the
    // same name repeatable.
    std::sort(matches.begin(), matches.end());
    return matches.empty() ? std::filesystem::path() : matches.front();
}

Ref<Object> ListedSceneResolver::resolve(std::string_view name, const AssetQuery& query,
                                         std::string& problem) {
    BundleResolver openBundles{Ref<AssetBundle>()};
    std::string bundleProblem;
    if (Ref<Object> found = openBundles.resolve(name, query, bundleProblem)) return found;
    if (Ref<Object> found = packaged_.loadAsset(name, std::span<const std::string_view>(), query))
        return found;
    // Written only when both lookups fail; a find in the packaged data leaves `problem` untouched
    // although the bundles had reported one.
    problem = bundleProblem + ", and the packaged data has no such file";
    return {};
}

void SceneFileRead::run() {
    std::string text;
    if (!readFile(file, text)) {
        error = displayName + " cannot be read";
        return;
    }
    try {
        document = parseJson(text);
    } catch (const JsonError& e) {
        error = displayName + ": " + e.what();
        return;
    }
    // Reached only with a parsed document, since both failures above return with `error` set.
    prepareComponentTypes(componentTypesOf(document));
}

}  // namespace engine::detail
