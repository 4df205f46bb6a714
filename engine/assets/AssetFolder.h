// Loose asset files in a folder, loaded by asset name: what development mode uses instead of
// bundles.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FieldContext.h"
#include "engine/object/Ref.h"

namespace engine {

/// An asset folder ("Assets/BundleData"): asset "ui/Login" is the file "ui/Login" plus an
/// extension below it. Any kind of asset loads from here as from a bundle, by the same loaders;
/// references between its assets are looked up in the folder. Loaded assets are kept and
/// answered again until unloadAll() or the folder's destruction, which destroy them.
///
/// Names that are absolute or hold ".." are refused (absent, logged); a file that does not load
/// is logged as an error and answers absent.
///
/// \code
///   engine::AssetFolder project(engine::Application::appDataPath() / "BundleData");
///   auto form = project.loadAsset<engine::SceneObject>("ui/Login", {".template"});
///   auto icon = project.loadAsset<engine::Sprite>("ui/Icon", {".png", ".jpg"});
///   auto any = project.loadAsset("ui/Login");   // whatever extension the file has
/// \endcode
class AssetFolder {
public:
    explicit AssetFolder(std::filesystem::path root);
    ~AssetFolder();
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& root() const noexcept;

    /// The asset from the first of `extensions` (".png") for which a file exists; with no
    /// extensions (and for references between the folder's assets), from the file whose name
    /// without extension is the asset's last piece, the first such file in the extension order
    /// of the asset kinds (AssetTypes.h: ".png" before ".jpg", ".mp3" before ".ogg" before
    /// ".wav"), then by name. The main object, or with `query` the first object it takes.
    Ref<Object> loadAsset(std::string_view assetName,
                          std::span<const std::string_view> extensions = {});
    Ref<Object> loadAsset(std::string_view assetName, std::span<const std::string_view> extensions,
                          const AssetQuery& query);
    /// The same with the extension lists the framework keeps (std::vector<std::string>).
    Ref<Object> loadAsset(std::string_view assetName, const std::vector<std::string>& extensions,
                          const AssetQuery& query);
    template <class T>
    Ref<T> loadAsset(std::string_view assetName,
                     std::initializer_list<std::string_view> extensions = {}) {
        return refCast<T>(loadAsset(
            assetName, std::span<const std::string_view>(extensions.begin(), extensions.size()),
            AssetQuery{"", [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; }}));
    }

    /// Destroys every asset loaded from the folder.
    void unloadAll();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
