// LResource: the resource module. It prepares the persistent data at start-up, loads the bundle
// manifest, keeps the table of bundles in use and answers asset requests by name.
#pragma once

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/FrameAction.h"
#include "core/LBase_Module.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/object/FrameTask.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"
#include "resources/LAssetLoader.h"
#include "resources/LAssetRequest.h"
#include "resources/LBundleObject.h"

namespace lframe {

/// The framework's resources, reached as `LFrame::Resource()`. Game content lives in resource
/// bundles (".b" files); assets are asked for by name, the bundle map (LBundleMap) names their
/// bundle, and each bundle loads after the bundles its manifest entry names.
///
/// Start-up (InitResource, run by the frame root before any module starts): with the settings'
/// IsDevelopVersion the persistent asset root (AssetData) is deleted (renamed aside, the
/// renamed folder then deleted on an engine worker, so that no frame spends the time of
/// thousands of files), the packaged
/// "File.zip" is copied beside it and unpacked into AssetData/File (load type Update only), and
/// outside the authoring environment the switch is then cleared in memory; an update that a
/// crash cut short while it moved its files into place is then finished or undone
/// (UpdateJournal::Recover), so that the device holds one whole version; then the manifest is
/// read from "Bundle.b". A missing manifest bundle logs the error
/// "看到这个错误说明资源包还没有打包！！！！！！" and bundles then load without dependencies.
/// Nothing here stops the start-up.
///
/// Where a bundle comes from is decided once per name and run: the persistent copy
/// (AssetData/Bundle under the persistent data directory) when it exists, else the packaged
/// one; while authoring with a load type other than Update, the project's _Developer copy
/// before the packaged one. Reload (after a version update) forgets these choices, so updated
/// files are found, and reads the manifest and the bundle map again; bundles already loaded
/// stay as they are.
///
/// Every GetBundleObject, GetAsset and LoadAssetAsync counts a user that somebody must give
/// back: ReleaseAsset for the game's, the dependent bundle's release for links. A bundle
/// without users unloads with its assets and releases its dependencies.
///
/// \code
///   auto& resource = lframe::LFrame::Resource();
///   engine::Ref<engine::Sprite> icon;
///   if (!resource.GetAsset("ui/Icon", icon)) {          // not loaded yet: load it
///       auto request = resource.LoadAssetAsync("ui/Icon");
///       co_await *request;
///       icon = request->LoadAsset<engine::Sprite>();
///   }
///   ...
///   resource.ReleaseAsset("ui/Icon");   // once per GetAsset / LoadAssetAsync
/// \endcode
class LResource : public LBase_Module {
public:
    /// Set by the game: the update flow calls it with (confirm, cancel) when an update is ready
    /// and waits until confirm has been called.
    FrameAction<FrameAction<>, FrameAction<>> OnVersionUpdate;
    /// The manifest of the last successful LoadManifest; absent before.
    engine::Ref<engine::BundleManifest> mAssetBundleManifest;
    /// The bundle table: every bundle object asked for and not removed, by bundle name.
    std::unordered_map<std::string, std::shared_ptr<LBundleObject>> mAllAssets;
    /// The path cache: the file chosen for each bundle name.
    std::unordered_map<std::string, std::string> mBundleFullPath;

    /// Frame task: prepares the persistent data files, then loads the manifest.
    engine::FrameTask InitResource();
    /// Frame task: forgets the path cache, loads the manifest again, reloads the bundle map.
    engine::FrameTask Reload();
    /// Frame task: opens "Bundle.b", keeps its manifest and unloads it (nothing without bundles
    /// in use).
    engine::FrameTask LoadManifest();

    /// The file to load for `bundleName` (cached). A name that is absolute or holds ".." is
    /// never joined to a directory: its path is the empty text.
    [[nodiscard]] std::string GetAssetBundleFullPath(const std::string& bundleName);
    /// The bundle's direct dependencies from the manifest; empty without one.
    [[nodiscard]] std::vector<std::string> GetAllDependencies(const std::string& bundleName) const;
    /// The bundle object for `bundleName`, made (state Bundle_Wait) on first request, with one
    /// more user: a dependency link when `isInternalDepend`, a direct user otherwise.
    std::shared_ptr<LBundleObject> GetBundleObject(const std::string& bundleName,
                                                   bool isInternalDepend);
    /// A new request for the asset; creating it starts the bundle loading.
    [[nodiscard]] std::shared_ptr<LAssetRequest> LoadAssetAsync(const std::string& assetName);
    /// Runs `task` on this module's object, so it lasts across scene changes.
    engine::FrameTaskHandle LoadAssetCoroutine(engine::FrameTask task);

    /// The asset now, if its bundle is done (a clone for engine::SceneObject); false and
    /// nothing otherwise, with the warning "LoadAsset Error assetName = {0}" when the bundle is
    /// done but the asset cannot be had. Counts one direct user on the bundle either way
    /// (false included); it does not start a bundle that is still waiting. An asset the bundle
    /// map does not know answers false and counts nothing, as there is no bundle to count on.
    template <class T>
    bool GetAsset(const std::string& assetName, engine::Ref<T>& res) {
        std::shared_ptr<LBundleObject> bundle;
        if (!PrepareGetAsset(assetName, bundle)) {
            res = {};
            return false;
        }
        engine::Ref<T> asset = LAssetLoader::LoadAsset<T>(assetName, bundle);
        if (!asset) {
            engine::Log::warning("LoadAsset Error assetName = {0}", assetName);
            res = {};
            return false;
        }
        if constexpr (std::same_as<T, engine::SceneObject>)
            res = engine::instantiate(*asset);
        else
            res = asset;
        return true;
    }
    /// Gives back one direct user of the asset's bundle; nothing for an asset the map does not
    /// know or a bundle not in the table.
    void ReleaseAsset(const std::string& assetName);
    /// Takes the bundle object out of the table; "RemoveBundle Error " + name when it is not
    /// there.
    void RemoveBundle(const std::string& bundleName);

    /// Forgets every bundle object without unloading it or touching its counts (a game
    /// restart); the path cache and the manifest stay.
    void CleanUp() override;
    /// Nothing: bundles go only through their counts.
    void CleanUpOnSceneChange() override;

    /// An open stream (read and write) on a data file: the project's file folder
    /// (AssetSetting.FilePath) for load types Develop and Bundle, the persistent AssetData/File
    /// for Update; nothing when the file is missing. A load type outside 0..2 throws
    /// std::out_of_range.
    [[nodiscard]] static std::unique_ptr<std::fstream> LoadFile(const std::string& fileName);

private:
    friend class LBundleObject;

    // GetAsset's bundle step; false when the asset cannot be had now.
    bool PrepareGetAsset(const std::string& assetName, std::shared_ptr<LBundleObject>& bundle);
    // Takes `bundleName` out of the table only when the entry is `expected` (a released object
    // never removes a newer one of the same name).
    void RemoveBundle(const std::string& bundleName, const LBundleObject* expected);
    void PublishBundleCount() const;
    // `members` is a cycle in start order ("a.b", "b.b"): logged as "a.b -> b.b -> a.b", once
    // per cycle whichever of its bundles it is met from.
    void ReportDependencyCycle(std::vector<std::string> members);

    // The bundles whose start is in progress, outermost first (cycle detection).
    std::vector<std::string> mStartChain;
    // Cycles already reported, each by its members in a fixed rotation.
    std::set<std::string> mReportedCycles;
};

}  // namespace lframe
