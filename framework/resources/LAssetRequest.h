// LAssetRequest: the wait condition an asynchronous asset load returns, and what hands out the
// asset, a clone of it, several clones or a pooled object once it is done.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <vector>

#include "core/IPoolObject.h"
#include "engine/assets/Instantiate.h"
#include "engine/frame/WaitCondition.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"
#include "resources/LAssetLoader.h"

namespace lframe {

class LBundleObject;
class LResource;

/// One asset load (LResource::LoadAssetAsync). Creating it looks the asset's bundle up in the
/// bundle map, counts one direct user on the bundle object and starts loading it; a frame task
/// then waits on it (each poll advances the bundle and its dependencies) and takes the asset
/// once. The request never gives its user back: the game does, with LResource::ReleaseAsset.
///
/// An asset the map does not know logs the warning "bundleName not found " + name; the request
/// is then done at once and yields nothing, as it does without bundles in use (development
/// mode, where the LoadAsset forms read the project's asset folder). LoadAsset<T> that finds
/// nothing warns "LoadAsset Error assetName = {0}"; LoadAsset(results) with no list warns
/// "results is null ".
///
/// \code
///   engine::FrameTask ShowLogin() {
///       auto request = lframe::LFrame::Resource().LoadAssetAsync("ui/Login");
///       co_await *request;                       // the bundle and its dependencies load
///       engine::Ref<engine::SceneObject> form = request->LoadAsset<engine::SceneObject>();
///       ...
///       lframe::LFrame::Resource().ReleaseAsset("ui/Login");   // when the form is gone
///   }
/// \endcode
class LAssetRequest : public engine::WaitCondition {
public:
    /// -1 while pending, 0 once done (RequestResultCode NONE and OK).
    int Code = -1;
    /// The asset's bundle; absent without bundles in use or when the map lacks the asset.
    std::shared_ptr<LBundleObject> BundleObject;
    std::string AssetName;

    /// A request through the frame root's resource module.
    explicit LAssetRequest(std::string assetName);
    LAssetRequest(LResource& resource, std::string assetName);

    /// Whether the asset can be taken; advances the bundle's loading first.
    [[nodiscard]] bool IsDone();
    [[nodiscard]] bool keepWaiting() override { return !IsDone(); }

    /// The asset as T; with T engine::SceneObject a new clone on every call (in the active
    /// scene). Nothing, with the warning above, when it cannot be had.
    template <class T>
    engine::Ref<T> LoadAsset() {
        engine::Ref<T> asset = LAssetLoader::LoadAsset<T>(AssetName, BundleObject);
        if (!asset) {
            WarnNotLoaded();
            return {};
        }
        if constexpr (std::same_as<T, engine::SceneObject>) return engine::instantiate(*asset);
        return asset;
    }
    /// Appends as many clones as `results` has room for (capacity minus size when called: make
    /// it with reserve(n) for n clones; a list without reserved room gets none). A clone of an
    /// asset that is not an object template is appended as an absent entry.
    void LoadAsset(std::vector<engine::Ref<engine::SceneObject>>* results);

    /// A pooled object made from a clone: under `parent`'s object (local placement kept), and
    /// then `parent` itself is the result; else the clone's own T, or when it has none a new
    /// object "Object" holding a T with the clone under it. Its SetAssetName gets AssetName.
    /// Nothing when there is no asset.
    template <class T>
    requires std::derived_from<T, engine::Component> && std::derived_from<T, IPoolObject>
        engine::Ref<T> LoadPoolObject(T* parent = nullptr) {
        engine::Ref<engine::SceneObject> clone = ClonePoolObject();
        if (!clone) return {};
        T* result = parent;
        if (parent != nullptr) {
            clone->transform().setParent(&parent->transform(), false);
        } else if ((result = clone->getComponent<T>()) == nullptr) {
            engine::Ref<engine::SceneObject> holder = engine::SceneObject::create("Object");
            result = holder->addComponent<T>().get();
            clone->transform().setParent(&holder->transform(), false);
        }
        result->SetAssetName(AssetName);
        return engine::Ref<T>(result);
    }

    /// Back to pending; a request with a bundle is done again at its next poll.
    void Dispose() noexcept { Code = -1; }

private:
    void Start(LResource& resource);
    [[nodiscard]] bool AdvanceBundle();
    [[nodiscard]] engine::Ref<engine::SceneObject> ClonePoolObject();
    void WarnNotLoaded() const;
};

}  // namespace lframe
