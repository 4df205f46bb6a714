// LAssetLoader: takes a typed asset out of a loaded bundle, or in development mode out of the
// project's asset folder.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Fwd.h"
#include "engine/assets/FieldContext.h"
#include "engine/object/Ref.h"

namespace lframe {

class LBundleObject;

namespace asset_detail {

/// The extension list development mode tries for a wanted type.
enum class DevelopKind : int {
    Sound,
    Texture,
    AnimationClip,
    AnimatorController,
    OverrideController,
    TemplateOrScene,
};

/// What a typed load looks for.
struct AssetKind {
    engine::AssetQuery query;  // accepts objects of the wanted type
    bool bySpriteType;         // sprites are asked for by type, everything else by name
    DevelopKind develop;
};

template <class T>
bool Accepts(const engine::Object& object) {
    if constexpr (std::is_base_of_v<T, engine::Object>)
        return true;
    else
        return dynamic_cast<const T*>(&object) != nullptr;
}

template <class T>
const AssetKind& KindOf() {
    // Types are compared exactly: an override controller is not taken for a controller.
    static constexpr DevelopKind develop =
        std::is_same_v<T, engine::AudioClipAsset>            ? DevelopKind::Sound
        : std::is_same_v<T, engine::Sprite>                  ? DevelopKind::Texture
        : std::is_same_v<T, engine::AnimationClipAsset>      ? DevelopKind::AnimationClip
        : std::is_same_v<T, engine::AnimatorControllerAsset> ? DevelopKind::AnimatorController
        : std::is_same_v<T, engine::AnimatorOverrideControllerAsset>
            ? DevelopKind::OverrideController
            : DevelopKind::TemplateOrScene;
    static const AssetKind kind{
        {"the wanted type", &Accepts<T>}, std::is_same_v<T, engine::Sprite>, develop};
    return kind;
}

engine::Ref<engine::Object> LoadAsset(const std::string& assetName, const LBundleObject* bundle,
                                      const AssetKind& kind);
engine::Ref<engine::Object> LoadAssetFromBundle(const std::string& assetName,
                                                const engine::Ref<engine::AssetBundle>& bundle,
                                                const AssetKind& kind);
engine::Ref<engine::Object> LoadAssetFromAssetDataBase(const std::string& assetName,
                                                       const AssetKind& kind);
engine::Ref<engine::Object> LoadAssetEditor(const std::string& assetName,
                                            const std::vector<std::string>& extensions,
                                            const AssetKind& kind);

}  // namespace asset_detail

/// The stateless loader behind asset requests and LResource::GetAsset. T is any engine object
/// type: engine::SceneObject (an object template's root), engine::Sprite, engine::Texture,
/// engine::TextAsset, engine::SceneAsset, the media kinds of engine/media/MediaAssets.h
/// (engine::AudioClipAsset...), engine::Object (whatever the asset is)...
///
/// With bundles in use (every device; the authoring environment unless its load type is
/// Develop) the asset comes from the bundle object, which must be done: nothing, without a
/// message, when it is absent or in error; the error "Asset is null " + name when the bundle
/// lacks the asset or holds it as another type. A sprite is looked up as "the sprite called X";
/// every other type as "the asset called X", which must then be a T.
///
/// Development mode reads loose files of the project's asset folder (AssetSetting's
/// BundleAssetPath under the working directory, the folder `lframe bundle build` reads): an
/// asset name plus the first extension of its type's list for which a file exists (sounds
/// ".mp3", ".ogg", ".wav"; sprites the texture list; ".anim"; ".controller";
/// ".overrideController"; anything else ".template", then ".scene"). Outside the authoring
/// environment it finds nothing.
///
/// \code
///   auto icon = lframe::LAssetLoader::LoadAsset<engine::Sprite>("ui/Icon", request.BundleObject);
///   auto form = lframe::LAssetLoader::LoadAsset<engine::SceneObject>("ui/Login", bundle);
///   if (form) engine::instantiate(*form, uiRoot);   // the template itself never runs
/// \endcode
class LAssetLoader {
public:
    template <class T>
    static engine::Ref<T> LoadAsset(const std::string& assetName,
                                    const std::shared_ptr<LBundleObject>& bundle) {
        return engine::refCast<T>(
            asset_detail::LoadAsset(assetName, bundle.get(), asset_detail::KindOf<T>()));
    }
    template <class T>
    static engine::Ref<T> LoadAssetFromBundle(const std::string& assetName,
                                              const engine::Ref<engine::AssetBundle>& bundle) {
        return engine::refCast<T>(
            asset_detail::LoadAssetFromBundle(assetName, bundle, asset_detail::KindOf<T>()));
    }
    template <class T>
    static engine::Ref<T> LoadAssetFromAssetDataBase(const std::string& assetName) {
        return engine::refCast<T>(
            asset_detail::LoadAssetFromAssetDataBase(assetName, asset_detail::KindOf<T>()));
    }
    template <class T>
    static engine::Ref<T> LoadAssetEditor(const std::string& assetName,
                                          const std::vector<std::string>& extensions) {
        return engine::refCast<T>(
            asset_detail::LoadAssetEditor(assetName, extensions, asset_detail::KindOf<T>()));
    }
};

}  // namespace lframe
