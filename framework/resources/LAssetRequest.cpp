// LAssetRequest: starting the bundle, polling it, and the clone forms of taking the asset.
#include "resources/LAssetRequest.h"

#include "core/LFrame.h"
#include "engine/log/Log.h"
#include "resources/LBundleMap.h"
#include "resources/LBundleObject.h"
#include "resources/LResource.h"
#include "settings/LSerialize.h"
#include "settings/LSetting.h"

namespace lframe {

LAssetRequest::LAssetRequest(std::string assetName) : AssetName(std::move(assetName)) {
    Start(LFrame::Resource());
}

LAssetRequest::LAssetRequest(LResource& resource, std::string assetName)
    : AssetName(std::move(assetName)) {
    Start(resource);
}

// Ends in one of three ways: done without a bundle, done because the bundle had already finished,
// or pending with the bundle's loading under way.
void LAssetRequest::Start(LResource& resource) {
    Code = -1;
    if (!LSetting::Assets()->UseAssetBundle()) {
        Code = 0;
        return;
    }
    const std::string bundleName = LSerialize::Load<LBundleMap>(false)->GetBundleName(AssetName);
    if (bundleName.empty()) {
        engine::Log::warning("bundleName not found {0}", AssetName);
        // Done with BundleObject left empty, so a waiting task goes on at once and the loader then
        // returns nothing for the null bundle.
        Code = 0;
        return;
    }
    BundleObject = resource.GetBundleObject(bundleName, false);
    // The bundle object is shared through the table and may have finished for an earlier request;
    // this one is then done without waiting.
    if (AdvanceBundle())
        Code = 0;
    else
        BundleObject->StartLoadBundle();
}

bool LAssetRequest::AdvanceBundle() {
    const EBundleLoadState state = BundleObject->BundleLoadState;
    if (state == EBundleLoadState::Bundle_Loading_Depend ||
        state == EBundleLoadState::Bundle_Loading)
        BundleObject->OnTick();
    // The state is read again because OnTick may have moved it: with all dependencies done and an
    // unusable bundle name, one call goes from Bundle_Loading_Depend to Bundle_Error. An error
    // ends the wait too, and the loader then yields nothing.
    return BundleObject->BundleLoadState == EBundleLoadState::Bundle_Done ||
           BundleObject->BundleLoadState == EBundleLoadState::Bundle_Error;
}

bool LAssetRequest::IsDone() {
    // Once done, the answer stays yes without asking the bundle again, until Dispose sets Code
    // back to -1.
    if (Code == 0) return true;
    if (!BundleObject) return false;
    if (!AdvanceBundle()) return false;
    Code = 0;
    return true;
}

void LAssetRequest::LoadAsset(std::vector<engine::Ref<engine::SceneObject>>* results) {
    if (results == nullptr) {
        engine::Log::warning("results is null ");
        return;
    }
    // Asked for as plain Object so that an asset of another type is still found; the cast below
    // then gives null and the entries are appended empty.
    const engine::Ref<engine::Object> asset =
        LAssetLoader::LoadAsset<engine::Object>(AssetName, BundleObject);
    if (!asset) return;
    const auto* original = dynamic_cast<const engine::SceneObject*>(asset.get());
    // The caller made the list with room for the clones it wants.
    const std::size_t count = results->capacity() - results->size();
    for (std::size_t i = 0; i < count; ++i)
        results->push_back(original != nullptr ? engine::instantiate(*original)
                                               : engine::Ref<engine::SceneObject>());
}

engine::Ref<engine::SceneObject> LAssetRequest::ClonePoolObject() {
    const engine::Ref<engine::Object> asset =
        LAssetLoader::LoadAsset<engine::Object>(AssetName, BundleObject);
    // Casting a null pointer gives null, so the single test below covers both a missing asset and
    // one that is not a SceneObject.
    const auto* original = dynamic_cast<const engine::SceneObject*>(asset.get());
    if (original == nullptr) return {};
    return engine::instantiate(*original);
}

void LAssetRequest::WarnNotLoaded() const {
    engine::Log::warning("LoadAsset Error assetName = {0}", AssetName);
}

}  // namespace lframe
