// LAssetLoader: bundle lookups by name or sprite type, and development mode's loose files.
#include "resources/LAssetLoader.h"

#include <filesystem>
#include <memory>

#include "core/FrameLife.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetFolder.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "resources/LBundleObject.h"
#include "settings/LDefine.h"
#include "settings/LSetting.h"

namespace lframe::asset_detail {

namespace {

// Finds an asset by name and hands it back untyped; the templates in the header cast it to the
// wanted type. LoadAsset picks the route from the asset settings: an opened bundle, or loose files
// of the project folder. On the loose-file route the kind chooses a list of extensions, and one
// AssetFolder kept in FrameLife state does the reading. Both routes apply the kind's query, and a
// failed lookup comes back as an empty reference.
struct ProjectFolder {
    std::unique_ptr<engine::AssetFolder> folder;
};

// The project's asset folder, the one `lframe bundle build` reads. Its loaded assets stay until
// the engine goes (or the folder setting changes).
engine::AssetFolder& ProjectAssets() {
    // Bound by reference, so a folder made below is stored in the shared state and found again by
    // the next call.
    std::unique_ptr<engine::AssetFolder>& folder = FrameLife::State<ProjectFolder>().folder;
    const std::filesystem::path root =
        engine::Application::workingDirectory() / LSetting::Assets()->BundleAssetPath;
    // A changed root destroys the old folder, so use the returned reference at once and don't keep
    // it across calls.
    if (!folder || folder->root() != root) folder = std::make_unique<engine::AssetFolder>(root);
    return *folder;
}

const std::vector<std::string>& DevelopExtensions(DevelopKind kind) {
    using Ext = LDefine::FileExtension;
    // Static because the function returns a reference, which would dangle if these lists were
    // locals.
    static const std::vector<std::string> anim{Ext::anim};
    static const std::vector<std::string> controller{Ext::controller};
    static const std::vector<std::string> overrideController{Ext::overridecontroller};
    static const std::vector<std::string> objectTemplate{Ext::objectTemplate};
    switch (kind) {
        case DevelopKind::Sound: return Ext::Sounds;
        case DevelopKind::Texture: return Ext::Textures;
        case DevelopKind::AnimationClip: return anim;
        case DevelopKind::AnimatorController: return controller;
        case DevelopKind::OverrideController: return overrideController;
        case DevelopKind::TemplateOrScene: break;
    }
    return objectTemplate;
}

}  // namespace

engine::Ref<engine::Object> LoadAsset(const std::string& assetName, const LBundleObject* bundle,
                                      const AssetKind& kind) {
    engine::Ref<engine::Object> asset;
    if (LSetting::Assets()->UseAssetBundle()) {
        // A failed bundle has said so already.
        if (bundle == nullptr || bundle->IsError()) return {};
        asset = LoadAssetFromBundle(assetName, bundle->Bundle, kind);
    } else {
        asset = LoadAssetFromAssetDataBase(assetName, kind);
    }
    // Reached on both routes, for a missing name as well as a wrong type. A bundle object that is
    // not yet loaded also ends here, since its Bundle is still empty.
    if (!asset) engine::Log::error("Asset is null {0}", assetName);
    return asset;
}

engine::Ref<engine::Object> LoadAssetFromBundle(const std::string& assetName,
                                                const engine::Ref<engine::AssetBundle>& bundle,
                                                const AssetKind& kind) {
    engine::AssetBundle* open = bundle.get();
    if (open == nullptr) return {};
    const engine::Ref<engine::Object> found =
        kind.bySpriteType ? open->loadAsset(assetName, kind.query) : open->loadAsset(assetName);
    // The lookup by name takes no type, so this check is what turns away, say, a text asset when a
    // sound was asked for.
    if (!found || !kind.query.accepts(*found)) return {};
    return found;
}

engine::Ref<engine::Object> LoadAssetFromAssetDataBase(const std::string& assetName,
                                                       const AssetKind& kind) {
    if (kind.develop != DevelopKind::TemplateOrScene)
        return LoadAssetEditor(assetName, DevelopExtensions(kind.develop), kind);
    static const std::vector<std::string> scene{LDefine::FileExtension::scene};
    // "ui/Login" is tried as a template first, so that wins when a scene has the same name; the
    // scene is tried whenever this call yields nothing.
    if (engine::Ref<engine::Object> asset =
            LoadAssetEditor(assetName, DevelopExtensions(kind.develop), kind))
        return asset;
    return LoadAssetEditor(assetName, scene, kind);
}

engine::Ref<engine::Object> LoadAssetEditor(const std::string& assetName,
                                            const std::vector<std::string>& extensions,
                                            const AssetKind& kind) {
    // Only the authoring environment has the project's asset folder.
    if (!engine::Application::isAuthoring()) return {};
    return ProjectAssets().loadAsset(assetName, extensions, kind.query);
}

}  // namespace lframe::asset_detail
