// LResource: start-up of the persistent data, the manifest, bundle paths, the bundle table and
// the synchronous asset lookup.
#include "resources/LResource.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/LFrame.h"
#include "diagnostics/LFrameAnalyse.h"
#include "engine/assets/AssetBundle.h"
#include "engine/frame/BackgroundWork.h"
#include "engine/log/Error.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "resources/LBundleMap.h"
#include "settings/LDefine.h"
#include "settings/LSerialize.h"
#include "settings/LSetting.h"
#include "tools/LTool_File.h"
#include "tools/LTool_Path.h"
#include "update/LDownload.h"
#include "update/LTool_Zip.h"
#include "update/UpdateJournal.h"

namespace lframe {

namespace {

// Turns asset names into bundles and keeps the bundle objects that requests share. InitResource
// prepares the persistent files, then LoadManifest fills mAssetBundleManifest, which
// GetAllDependencies reads. An asset name goes through the bundle map to a bundle name;
// GetBundleObject then finds or makes the entry in mAllAssets and counts a user, which
// ReleaseAsset gives back. File choices are cached in mBundleFullPath, so Reload has to clear that
// before it opens the manifest bundle again.
const std::string kManifestBundle = "Bundle" + LDefine::FileExtension::bundle;

// Downloaded bundles and files go; the version file and the archive, beside the asset root,
// stay. The root is renamed aside at once (one rename: the start-up goes on in the same frame,
// so a simulated run stays frame for frame the same), and the renamed folder, thousands of files
// that would take a frame tens of milliseconds, is deleted on a worker with what killed runs
// left aside. Where the rename fails, the worker deletes the root itself and the start-up waits
// for it. A failure is logged and the start-up goes on with what is there.
engine::FrameTask DeleteAssetRoot() {
    namespace fs = std::filesystem;
    const fs::path root(LDefine::FullPath::Persistent::AssetRoot());
    std::error_code ec;
    if (!fs::exists(root, ec)) co_return;
    const std::string asidePrefix = root.filename().string() + ".removed-";
    fs::path aside = root;
    aside +=
        ".removed-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    fs::rename(root, aside, ec);
    const bool renamed = !ec;
    const fs::path doomed = renamed ? aside : root;
    auto failure = std::make_shared<std::error_code>();
    // Named, not a temporary of the co_await: GCC 12 destroys such temporaries twice.
    const std::shared_ptr<engine::AsyncOperation> removal =
        engine::runInBackground([doomed, asidePrefix, failure] {
            fs::remove_all(doomed, *failure);
            std::error_code ignored;
            std::vector<fs::path> leftovers;
            for (fs::directory_iterator it(doomed.parent_path(), ignored), end;
                 !ignored && it != end; it.increment(ignored))
                if (it->path().filename().string().rfind(asidePrefix, 0) == 0)
                    leftovers.push_back(it->path());
            for (const fs::path& leftover : leftovers) fs::remove_all(leftover, ignored);
            if (*failure)
                engine::Log::warning("InitResource: cannot delete {0}: {1}", doomed.string(),
                                     failure->message());
        });
    if (!renamed) co_await *removal;
}

}  // namespace

engine::FrameTask LResource::InitResource() {
    const std::shared_ptr<AssetSetting> assets = LSetting::Assets();
    if (assets->IsDevelopVersion) {
        co_await DeleteAssetRoot();
        if (assets->AssetLoadType() == LAssetLoad_T::Update) {
            co_await LFrame::Download().LoadFileByPath(
                LDefine::FullPath::Stream::FileZipFilePath(),
                LDefine::FullPath::Persistent::FileZipFilePath());
            co_await LTool_Zip::Decompress(LDefine::FullPath::Persistent::FileZipFilePath(),
                                           LDefine::FullPath::Persistent::File());
        }
        // A development build unpacks afresh on every start; the rest of this run reads false.
        if (!engine::Application::isAuthoring()) assets->IsDevelopVersion = false;
    }
    // An update killed while it moved its files into place is finished or undone before the
    // manifest or any bundle is read.
    UpdateJournal::Recover();
    co_await LoadManifest();
}

engine::FrameTask LResource::Reload() {
    // An update may have written bundles (the manifest bundle too) into the persistent
    // directory: choose every file anew.
    mBundleFullPath.clear();
    co_await LoadManifest();
    LSerialize::Load<LBundleMap>(true);
    co_await engine::NextFrame{};
}

engine::FrameTask LResource::LoadManifest() {
    if (!LSetting::Assets()->UseAssetBundle()) co_return;
    const std::shared_ptr<engine::BundleOpenOperation> open =
        engine::openBundleAsync(GetAssetBundleFullPath(kManifestBundle));
    co_await *open;
    const engine::Ref<engine::AssetBundle> bundle = open->bundle();
    if (!bundle) {
        engine::Log::error("看到这个错误说明资源包还没有打包！！！！！！");
        co_return;
    }
    const std::vector<engine::Ref<engine::BundleManifest>> manifests =
        bundle->loadAllAssets<engine::BundleManifest>();
    // A bundle that opens but holds no manifest replaces the earlier one with an absent reference,
    // while a failed open has already returned and leaves the earlier manifest in place.
    mAssetBundleManifest = manifests.empty() ? engine::Ref<engine::BundleManifest>() : manifests[0];
    // Only content bundles stay open; the manifest itself outlives its bundle.
    bundle->unload(false);
}

std::string LResource::GetAssetBundleFullPath(const std::string& bundleName) {
    if (const auto cached = mBundleFullPath.find(bundleName); cached != mBundleFullPath.end())
        return cached->second;
    // This return comes before the cache is filled, so a rejected name is tested again on each
    // call.
    if (!LTool_Path::IsSafeFileName(bundleName)) return {};
    // Outside the authoring environment the load type is always Update: a downloaded copy first.
    std::string candidate;
    if (LSetting::Assets()->AssetLoadType() == LAssetLoad_T::Update)
        candidate = LTool_Path::CombinePath(LDefine::FullPath::Persistent::Bundle(), bundleName);
    else if (engine::Application::isAuthoring())
        candidate = LTool_Path::CombinePath(LDefine::FullPath::Project::Bundle(), bundleName);
    // For "ui.b" under load type Update, the persistent copy is taken if it exists. Otherwise the
    // packaged path is returned and cached without an existence check, so a file missing there too
    // shows up only when the bundle is opened.
    std::string path =
        !candidate.empty() && LTool_File::Exists(candidate)
            ? std::move(candidate)
            : LTool_Path::CombinePath(LDefine::FullPath::Stream::Bundle(), bundleName);
    mBundleFullPath.emplace(bundleName, path);
    return path;
}

std::vector<std::string> LResource::GetAllDependencies(const std::string& bundleName) const {
    if (const engine::BundleManifest* manifest = mAssetBundleManifest.get())
        return manifest->directDependencies(bundleName);
    return {};
}

std::shared_ptr<LBundleObject> LResource::GetBundleObject(const std::string& bundleName,
                                                          bool isInternalDepend) {
    std::shared_ptr<LBundleObject> bundle;
    if (const auto found = mAllAssets.find(bundleName); found != mAllAssets.end()) {
        bundle = found->second;
    } else {
        bundle = LBundleObject::Get();
        // The entry goes into the table before Init runs, so a request for the same name arriving
        // during Init finds this object instead of making a second one.
        mAllAssets.emplace(bundleName, bundle);
        PublishBundleCount();
        bundle->SetResource(*this);
        bundle->Init(bundleName);
    }
    // Runs for new and existing entries alike: two direct requests for one bundle leave two users
    // and need two releases.
    bundle->IncreaseDepend(isInternalDepend);
    return bundle;
}

std::shared_ptr<LAssetRequest> LResource::LoadAssetAsync(const std::string& assetName) {
    return std::make_shared<LAssetRequest>(*this, assetName);
}

engine::FrameTaskHandle LResource::LoadAssetCoroutine(engine::FrameTask task) {
    return startTask(std::move(task));
}

bool LResource::PrepareGetAsset(const std::string& assetName,
                                std::shared_ptr<LBundleObject>& bundle) {
    bundle.reset();
    // True with an empty bundle pointer sends GetAsset on to the loader without a bundle. No user
    // is counted here, which matches the early return in ReleaseAsset.
    if (!LSetting::Assets()->UseAssetBundle()) return true;
    const std::string bundleName = LSerialize::Load<LBundleMap>(false)->GetBundleName(assetName);
    // An asset the map does not know has no bundle to count on: nothing is entered for it.
    if (bundleName.empty()) return false;
    bundle = GetBundleObject(bundleName, false);
    return bundle->IsDone();
}

void LResource::ReleaseAsset(const std::string& assetName) {
    if (!LSetting::Assets()->UseAssetBundle()) return;
    const std::string bundleName = LSerialize::Load<LBundleMap>(false)->GetBundleName(assetName);
    if (bundleName.empty()) return;
    // Looks the name up directly because GetBundleObject would make a missing entry and add a user
    // while one is being given back.
    const auto found = mAllAssets.find(bundleName);
    if (found == mAllAssets.end()) return;
    // Held across the call: the release takes the entry out of the table.
    const std::shared_ptr<LBundleObject> bundle = found->second;
    bundle->DecreaseDepend(false);
}

void LResource::RemoveBundle(const std::string& bundleName) {
    RemoveBundle(bundleName, nullptr);
}

void LResource::RemoveBundle(const std::string& bundleName, const LBundleObject* expected) {
    const auto found = mAllAssets.find(bundleName);
    // A null expected accepts whatever object holds the name. Otherwise the pointers must match:
    // if "a.b" was removed and then requested anew, a late removal by the old object logs the
    // error and leaves the new entry alone.
    if (found == mAllAssets.end() || (expected != nullptr && found->second.get() != expected)) {
        engine::Log::error("RemoveBundle Error {0}", bundleName);
        return;
    }
    mAllAssets.erase(found);
    PublishBundleCount();
}

void LResource::CleanUp() {
    // Drops only the table's shared pointers. An object still held elsewhere lives on, but the
    // next request for its name makes a new one with its own counts.
    mAllAssets.clear();
    PublishBundleCount();
}

void LResource::CleanUpOnSceneChange() {}

std::unique_ptr<std::fstream> LResource::LoadFile(const std::string& fileName) {
    std::string directory;
    switch (const LAssetLoad_T type = LSetting::Assets()->AssetLoadType()) {
        case LAssetLoad_T::Develop:
        case LAssetLoad_T::Bundle:
            directory = LTool_Path::ToFullPath(LSetting::Assets()->FilePath);
            break;
        case LAssetLoad_T::Update: directory = LDefine::FullPath::Persistent::File(); break;
        default:
            throw std::out_of_range("LoadFile: no file folder for the load type " +
                                    std::to_string(static_cast<int>(type)));
    }
    const std::string path = directory + '/' + fileName;
    if (!LTool_File::Exists(path)) return nullptr;
    // Opening for both reading and writing without truncation keeps the existing content. A file
    // that cannot be written fails to open and gives nullptr, just as a missing one does.
    auto stream =
        std::make_unique<std::fstream>(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!stream->is_open()) return nullptr;
    return stream;
}

void LResource::PublishBundleCount() const {
    LFrameAnalyse::mAssetBundleCount = static_cast<int>(mAllAssets.size());
}

void LResource::ReportDependencyCycle(std::vector<std::string> members) {
    std::string text;
    for (const std::string& member : members) text += member + " -> ";
    // Repeats the first name to close the loop in the message; members must not be empty, as
    // front() needs an element.
    text += members.front();
    // Puts the smallest name first so that the key does not depend on where the cycle was entered:
    // b.b, c.b, a.b and c.b, a.b, b.b both become a.b, b.b, c.b. Rotating instead of sorting keeps
    // the direction, so a cycle running the other way gets its own key. The text is already built
    // and keeps the order met.
    std::rotate(members.begin(), std::min_element(members.begin(), members.end()), members.end());
    std::string key;
    for (const std::string& member : members) key += member + '\n';
    if (mReportedCycles.insert(std::move(key)).second)
        engine::Log::warning("Bundle dependency cycle: {0}", text);
}

}  // namespace lframe
