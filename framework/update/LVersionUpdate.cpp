// The version update flow: version files, list comparison, consent, the staged download and
// the record of the new version.
#include "update/LVersionUpdate.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <set>
#include <string_view>

#include "core/FrameLife.h"
#include "core/LFrame.h"
#include "core/LFrameExtension_Callbacks.h"
#include "engine/log/Error.h"
#include "engine/log/Log.h"
#include "engine/net/Url.h"
#include "engine/platform/AtomicFile.h"
#include "resources/LResource.h"
#include "settings/LSerialize.h"
#include "settings/LSetting.h"
#include "tools/LTool_File.h"
#include "tools/LTool_Path.h"
#include "update/LDownload.h"
#include "update/LWebRequest.h"

namespace lframe {
namespace {

using Step = LDefine::VersionStep;

const char* StepName(Step step) {
    switch (step) {
        case Step::First: return "First";
        case Step::GetVersionFile: return "GetVersionFile";
        case Step::GetVersionListFile: return "GetVersionListFile";
        case Step::ConfrimUpdate: return "ConfrimUpdate";
        case Step::UpdateResource: return "UpdateResource";
        case Step::UncompressResource: return "UncompressResource";
        case Step::VersionDone: return "VersionDone";
    }
    return "?";
}

// The root address without its trailing '/': joined pieces get exactly one separator, which
// some CDNs need ("root//x" is another object there).
std::string ServerRoot() {
    std::string root = LSetting::Version()->HttpServerAssetRootUrl;
    while (!root.empty() && root.back() == '/') root.pop_back();
    return root;
}

std::shared_ptr<LAssetBundleVersionInfo> LocalList() {
    return LSerialize::Load<LAssetBundleVersionInfo>(false);
}

// A name from a server list may only name a file below the asset root, outside the staging
// folder; '\' is refused outright rather than read as a separator.
bool IsAcceptedName(const std::string& name) {
    if (name.empty() || name.find('\\') != std::string::npos || !LTool_Path::IsSafeFileName(name))
        return false;
    return std::string_view(name).substr(0, name.find('/')) != LVersionUpdate::kStagingFolder;
}

// Takes the refused entries out of `entries`, with a warning for each.
void RefuseUnsafe(std::vector<UpdateAssetInfo>& entries) {
    std::erase_if(entries, [](const UpdateAssetInfo& entry) {
        if (IsAcceptedName(entry.filename)) return false;
        engine::Log::warning("UpdateAsset refused filename = {0}", entry.filename);
        return true;
    });
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The file is there and its MD5 is `md5`. A missing file is quietly false (GetFileMD5 would
// log it as a read error).
bool HasMD5(const std::string& path, const std::string& md5) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    return EqualIgnoringCase(LTool_File::GetFileMD5(path), md5);
}

void RemoveQuietly(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// Moves each staged file into place; false (with the failure logged) when one cannot be moved.
bool MoveIntoPlace(const std::vector<std::string>& names, const std::string& staging,
                   const std::string& root) {
    for (const std::string& name : names) {
        const std::filesystem::path from(LTool_Path::CombinePath(staging, name));
        const std::filesystem::path to(LTool_Path::CombinePath(root, name));
        std::error_code ec;
        std::filesystem::create_directories(to.parent_path(), ec);
        // rename() replaces the old file in one step: a reader sees the old or the new one.
        std::filesystem::rename(from, to, ec);
        if (ec) {
            engine::Log::warning("UpdateResource failed files = {0}", name);
            engine::Log::info(ec.message());
            return false;
        }
    }
    return true;
}

// Deletes the files of the entries to delete (never one the update also brings) and takes the
// entries out of the local list.
void DeleteOldFiles(const std::vector<UpdateAssetInfo>& deleted,
                    const std::vector<UpdateAssetInfo>& updated, const std::string& root,
                    LAssetBundleVersionInfo& local) {
    std::set<std::string> kept;
    for (const UpdateAssetInfo& entry : updated) kept.insert(entry.filename);
    for (const UpdateAssetInfo& entry : deleted) {
        if (!kept.contains(entry.filename)) {
            const std::string path = LTool_Path::CombinePath(root, entry.filename);
            if (LTool_File::Exists(path)) LTool_File::DeleteFile(path);
        }
        local.RemoveAsset(entry.filename);
    }
}

// The downloads were not flushed one by one: one flush of their file system, before the version
// is recorded, so that a power cut cannot leave a recorded version with files still unwritten.
void FlushToDisk(const std::string& root) {
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

}  // namespace

engine::FrameTask LVersionUpdate::WaitAssetsUpdate() {
    if (LSetting::Assets()->AssetLoadType() != LAssetLoad_T::Update) co_return;
    co_await WaitVersionStep(Step::GetVersionFile);
    if (!mLocalVer.CheckVersion(mServerVer)) co_return;
    co_await WaitVersionStep(Step::GetVersionListFile);
    if (mStopped) co_return;
    if (!mUpdateAssets.empty() || !mDeleteAssets.empty()) {
        co_await WaitVersionStep(Step::ConfrimUpdate);
        if (mStopped) co_return;
        co_await WaitVersionStep(Step::UpdateResource);
        if (mStopped) co_return;
    }
    co_await WaitVersionStep(Step::VersionDone);
}

engine::FrameTask LVersionUpdate::WaitVersionStep(VersionStep step) {
    switch (step) {
        case Step::GetVersionFile:
            co_await GetVersionFile();
            mVersionStep = step;
            break;
        case Step::GetVersionListFile:
            co_await LoadVersionList();
            mVersionStep = step;
            break;
        case Step::ConfrimUpdate:
            if (LResource& resource = LFrame::Resource(); resource.OnVersionUpdate) {
                LFrameExtension::DoFrameAction(resource.OnVersionUpdate,
                                               FrameAction<>(&LVersionUpdate::OnConfrimUpdate),
                                               FrameAction<>(&LVersionUpdate::OnCancelUpdate));
            } else {
                engine::Log::error("OnVersionUpdate not set");
                mStopped = true;
            }
            break;
        case Step::UpdateResource:
            co_await UpdateResource();
            if (!mStopped) mVersionStep = step;
            break;
        case Step::VersionDone: co_await RecordVersion(); break;
        case Step::First:
        case Step::UncompressResource: break;
    }
    engine::Log::info("Current step = {0}", StepName(step));
    co_await engine::WaitUntil{[step] { return mVersionStep == step || mStopped; }};
}

engine::FrameTask LVersionUpdate::GetVersionFile() {
    const std::string url = LTool_Path::CombinePath(ServerRoot(), LDefine::FileName::VersionCode);
    engine::Log::info(engine::redactUrl(url));
    LWebRequest request(url);
    request.Timeout = 5;
    co_await request;
    if (request.IsValid()) LVersionInfo::ParseVersion(request.text.str(), mServerVer);
    request.Dispose();
    const std::string local =
        LTool_File::ReadAllText(LDefine::FullPath::Persistent::VersionCodeFilePath());
    if (!local.empty()) LVersionInfo::ParseVersion(local, mLocalVer);
}

engine::FrameTask LVersionUpdate::LoadVersionList() {
    const std::string url =
        LTool_Path::CombinePath(ServerRoot(), mServerVer.VesionText(), LDefine::DirName::File,
                                LDefine::FileName::VersionResList);
    LWebRequest request(url);
    co_await request;
    std::shared_ptr<LAssetBundleVersionInfo> server;
    if (request.IsValid()) {
        try {
            server = LSerialize::LoadFromJson<LAssetBundleVersionInfo>(request.text.str());
        } catch (...) {
            engine::Log::info(engine::describeException(std::current_exception()).summary());
        }
        if (!server) engine::Log::warning("VersionResList error url = {0}", engine::redactUrl(url));
    }
    if (server) {
        engine::Log::info(request.text.str());
        engine::Log::info(server->mVersion.VesionText());
        engine::Log::info(std::to_string(server->mUpdateAssetInfoList.size()));
        RefuseUnsafe(server->mUpdateAssetInfoList);
        LocalList()->FillUpdateAssets(*server, mUpdateAssets, mDeleteAssets);
        RefuseUnsafe(mDeleteAssets);
        mServerList = server;
    } else {
        // Without the server's list nothing can be checked: record nothing, try next start.
        mStopped = true;
    }
    request.Dispose();
}

engine::FrameTask LVersionUpdate::UpdateResource() {
    const std::shared_ptr<LAssetBundleVersionInfo> local = LocalList();
    const std::string& root = LDefine::FullPath::Persistent::AssetRoot();
    const std::string staging = LTool_Path::CombinePath(root, kStagingFolder);
    // A download cut short by a crash leaves its temporary file behind: never a staged file.
    engine::removeTemporaryLeftovers(staging, true);

    // What is already in place, or staged by an interrupted earlier try, is not fetched again.
    std::vector<std::string> toStage;
    std::vector<std::string> toFetch;
    for (const UpdateAssetInfo& entry : mUpdateAssets) {
        if (HasMD5(LTool_Path::CombinePath(root, entry.filename), entry.md5)) continue;
        toStage.push_back(entry.filename);
        if (!HasMD5(LTool_Path::CombinePath(staging, entry.filename), entry.md5))
            toFetch.push_back(entry.filename);
    }
    co_await LFrame::Download().LoadFileByPath(
        LTool_Path::CombinePath(ServerRoot(), mServerVer.VesionText()), toFetch, staging);

    std::string failed;
    for (const UpdateAssetInfo& entry : mUpdateAssets) {
        if (std::find(toStage.begin(), toStage.end(), entry.filename) == toStage.end()) continue;
        const std::string staged = LTool_Path::CombinePath(staging, entry.filename);
        if (HasMD5(staged, entry.md5)) continue;
        RemoveQuietly(staged);
        failed += (failed.empty() ? "" : ", ") + entry.filename;
    }
    if (!failed.empty()) {
        engine::Log::warning("UpdateResource failed files = {0}", failed);
        mStopped = true;
        co_return;
    }
    if (!MoveIntoPlace(toStage, staging, root)) {
        mStopped = true;
        co_return;
    }
    DeleteOldFiles(mDeleteAssets, mUpdateAssets, root, *local);
    std::error_code ec;
    std::filesystem::remove_all(staging, ec);
    FlushToDisk(root);
    co_await engine::NextFrame{};
}

engine::FrameTask LVersionUpdate::RecordVersion() {
    mVersionStep = Step::VersionDone;
    const std::shared_ptr<LAssetBundleVersionInfo> local = LocalList();
    local->mVersion = mServerVer;
    // The device now holds the server's files: the list says so, and a later comparison
    // fetches none of them again.
    if (mServerList) local->mUpdateAssetInfoList = mServerList->mUpdateAssetInfoList;
    engine::Log::info("first ver = " + mLocalVer.VesionText());
    engine::Log::info("current ver = " + mServerVer.VesionText());
    // The list first, the version file last: the version file is what says the update is
    // done, so a crash between the two repeats the (then empty) update instead of skipping it.
    LSerialize::Save<LAssetBundleVersionInfo>(true);
    LTool_File::WriteAllText(LDefine::FullPath::Persistent::VersionCodeFilePath(),
                             mServerVer.VesionText());
    co_await LFrame::Resource().Reload();
}

void LVersionUpdate::OnConfrimUpdate() {
    engine::Log::info("ConfrimUpdate  version");
    mVersionStep = Step::ConfrimUpdate;
}

void LVersionUpdate::OnCancelUpdate() {
    mStopped = true;
    LFrame::QuitApplication();
}

const bool LVersionUpdate::kLastsOneLife = FrameLife::AtEnd(&LVersionUpdate::Reset);

void LVersionUpdate::Reset() {
    mVersionStep = Step::First;
    mLocalVer = {};
    mServerVer = {};
    mUpdateAssets.clear();
    mDeleteAssets.clear();
    mServerList.reset();
    mStopped = false;
}

}  // namespace lframe
