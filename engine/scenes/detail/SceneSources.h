// Internal: where the scene manager finds scene files, and a load waiting to be delivered.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ObjectFile.h"
#include "engine/assets/SceneAsset.h"
#include "engine/data/JsonRecord.h"
#include "engine/object/Ref.h"
#include "engine/scenes/SceneLoadOperation.h"
#include "engine/scenes/SceneManager.h"

namespace engine {
class AssetFolder;
}

namespace engine::detail {

/// The scene list file as stored.
struct SceneListFile {
    std::vector<std::string> scenes;
    ENGINE_JSON_FIELDS(SceneListFile, scenes)
};

/// Reads the packaged build's scene list below `packagedDir`. A missing file is an empty list;
/// a file that does not parse and entries that are not safe relative names are logged as errors
/// and left out.
[[nodiscard]] std::vector<SceneManager::ListedScene> readSceneList(
    const std::filesystem::path& packagedDir);

/// The first file `<sceneName>.scene` below `root`, in path order; empty when there is none.
[[nodiscard]] std::filesystem::path findSceneFile(const std::filesystem::path& root,
                                                  std::string_view sceneName);

/// How a listed scene's asset references are found: among the open bundles first, then as loose
/// files of the packaged data directory (`packaged`), so that the first scene, built before any
/// bundle is open, can show the build's own pictures.
class ListedSceneResolver final : public AssetResolver {
public:
    explicit ListedSceneResolver(AssetFolder& packaged) : packaged_(packaged) {}
    Ref<Object> resolve(std::string_view name, const AssetQuery& query,
                        std::string& problem) override;

private:
    AssetFolder& packaged_;
};

/// A scene file read and parsed (on a worker); `ready` is set on the main thread.
struct SceneFileRead {
    std::filesystem::path file;
    std::string displayName;
    OrderedJson document;
    std::string error;
    bool ready = false;

    /// Reads and parses, then prepares the component types the scene names; on failure `error`
    /// says why.
    void run();
};

/// A load asked for and not yet delivered, with the source found for it.
struct PendingSceneLoad {
    std::shared_ptr<SceneLoadOperation> operation;
    std::int64_t requestFrame = 0;
    /// A bundle's or the asset folder's scene asset; the handle reads absent once its bundle is
    /// unloaded with its objects.
    Ref<SceneAsset> asset;
    bool fromAsset = false;
    /// A scene-list file being read.
    std::shared_ptr<SceneFileRead> file;
    /// Set when no source has the scene.
    std::string error;

    [[nodiscard]] bool ready() const noexcept { return file == nullptr || file->ready; }
};

}  // namespace engine::detail
