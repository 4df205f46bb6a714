// The version update flow: version files, list comparison, consent, the staged download and
// the record of the new version.
#include "update/LVersionUpdate.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <set>
#include <string_view>

#include "core/FrameLife.h"
#include "core/LFrame.h"
#include "core/LFrameExtension_Callbacks.h"
#include "engine/frame/BackgroundWork.h"
#include "engine/log/Error.h"
#include "engine/log/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Url.h"
#include "resources/LResource.h"
#include "settings/LSerialize.h"
#include "settings/LSetting.h"
#include "tools/LTool_File.h"
#include "tools/LTool_Path.h"
#include "update/LDownload.h"
#include "update/LWebRequest.h"
#include "update/UpdateJournal.h"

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
    // Trimmed on a copy, so the setting keeps its configured text. Several trailing slashes all
    // go.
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
    // Without a '/' the search gives npos and the whole name is the first piece. Just this piece
    // is compared, so a folder deeper down may share a reserved name.
    const std::string_view first = std::string_view(name).substr(0, name.find('/'));
    return first != LVersionUpdate::kStagingFolder && first != UpdateJournal::kFolder;
}

// Takes the refused entries out of `entries`, with a warning for each.
void RefuseUnsafe(std::vector<UpdateAssetInfo>& entries) {
    std::erase_if(entries, [](const UpdateAssetInfo& entry) {
        if (IsAcceptedName(entry.filename)) return false;
        engine::Log::warning("UpdateAsset refused filename = {0}", entry.filename);
        return true;
    });
}

// The error_code form does not throw, so a file that is already gone or can't be removed does not
// end the update.
void RemoveQuietly(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

}  // namespace

engine::FrameTask LVersionUpdate::WaitAssetsUpdate() {
    if (LSetting::Assets()->AssetLoadType() != LAssetLoad_T::Update) co_return;
    co_await WaitVersionStep(Step::GetVersionFile);
    if (!mLocalVer.CheckVersion(mServerVer)) co_return;
    co_await WaitVersionStep(Step::GetVersionListFile);
    if (mStopped) co_return;
    // With nothing to fetch or delete, the player is not asked, but VersionDone still runs so that
    // the newer version gets recorded.
    if (!mUpdateAssets.empty() || !mDeleteAssets.empty()) {
        co_await WaitVersionStep(Step::ConfrimUpdate);
        if (mStopped) co_return;
        co_await WaitVersionStep(Step::UpdateResource);
        if (mStopped) co_return;
    }
    co_await WaitVersionStep(Step::VersionDone);
}

// Does the work of one step, then waits until mVersionStep shows that step or mStopped is set.
// Most steps set mVersionStep themselves, so their wait is already met; the consent step depends
// on one of the two callbacks handed to the game.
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
                // Without a handler nobody could confirm or cancel, and the wait below would not
                // end; stopping releases it.
                engine::Log::error("OnVersionUpdate not set");
                mStopped = true;
            }
            break;
        case Step::UpdateResource:
            co_await UpdateResource();
            // When the update failed, the step is left alone and mStopped ends the wait instead.
            if (!mStopped) mVersionStep = step;
            break;
        case Step::VersionDone: co_await RecordVersion(); break;
        case Step::First:
        case Step::UncompressResource: break;
    }
    engine::Log::info("Current step = {0}", StepName(step));
    // The condition reads the static state at each poll, so a consent given many frames later is
    // still noticed.
    co_await engine::WaitUntil{[step] { return mVersionStep == step || mStopped; }};
}

engine::FrameTask LVersionUpdate::GetVersionFile() {
    const std::string url = LTool_Path::CombinePath(ServerRoot(), LDefine::FileName::VersionCode);
    engine::Log::info(engine::redactUrl(url));
    LWebRequest request(url);
    request.Timeout = 5;
    co_await request;
    // A failed request or a malformed text leaves mServerVer unchanged, and CheckVersion then
    // decides with the old value.
    if (request.IsValid()) LVersionInfo::ParseVersion(request.text.str(), mServerVer);
    request.Dispose();
    const std::string local =
        LTool_File::ReadAllText(LDefine::FullPath::Persistent::VersionCodeFilePath());
    if (!local.empty()) LVersionInfo::ParseVersion(local, mLocalVer);
}

engine::FrameTask LVersionUpdate::LoadVersionList() {
    // The folder is named by VesionText, so its prefix is the running platform's name and not the
    // one in the server's version file, which ParseVersion dropped.
    const std::string url =
        LTool_Path::CombinePath(ServerRoot(), mServerVer.VesionText(), LDefine::DirName::File,
                                LDefine::FileName::VersionResList);
    LWebRequest request(url);
    co_await request;
    std::shared_ptr<LAssetBundleVersionInfo> server;
    if (request.IsValid()) {
        // A list that cannot be parsed is logged and leaves `server` null, which takes the same
        // stopping path as a failed request.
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
        // Must come before the comparison and before mServerList is set: the filtered object is
        // the one compared and later recorded, so a refused name gets into neither the download
        // nor the saved list. The names to delete exist only after the comparison and are filtered
        // then, since they become paths as well.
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

// Brings the files over in stages: find what is already there, fetch the rest into the staging
// folder, compare digests, then let the journal move and delete. Downloads go to staging, so a
// failed fetch or digest stops the update before UpdateJournal::Apply touches the files in use.
engine::FrameTask LVersionUpdate::UpdateResource() {
    const std::shared_ptr<LAssetBundleVersionInfo> local = LocalList();
    const std::string& root = LDefine::FullPath::Persistent::AssetRoot();
    const std::string staging = LTool_Path::CombinePath(root, kStagingFolder);
    // A download cut short by a crash leaves its temporary file behind: never a staged file.
    engine::removeTemporaryLeftovers(staging, true);

    // What is already in place, or staged by an interrupted earlier try, is not fetched again.
    // Reading and digesting those files is a worker's job, not a frame's.
    struct Found {
        bool inPlace = false;
        bool staged = false;
    };
    // Shared with the worker, so the results stay alive even if this task is stopped while the
    // check runs. The vector has its full size from the start, and the worker gets its own copy of
    // the entries, so it does not read the static list from another thread.
    auto found = std::make_shared<std::vector<Found>>(mUpdateAssets.size());
    const std::shared_ptr<engine::AsyncOperation> check =
        engine::runInBackground([found, entries = mUpdateAssets, root, staging] {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const UpdateAssetInfo& entry = entries[i];
                Found& f = (*found)[i];
                f.inPlace =
                    UpdateJournal::HasMD5(LTool_Path::CombinePath(root, entry.filename), entry.md5);
                // The staged copy is digested only when the file in place does not match, which
                // saves reading a second file.
                f.staged =
                    !f.inPlace && UpdateJournal::HasMD5(
                                      LTool_Path::CombinePath(staging, entry.filename), entry.md5);
            }
        });
    // `found` may be read only after this wait, when the worker has finished writing it.
    co_await *check;
    std::vector<std::string> toStage;
    std::vector<std::string> toFetch;
    // With A in place, B staged earlier and C absent, toStage becomes B and C while toFetch holds
    // C alone.
    for (std::size_t i = 0; i < mUpdateAssets.size(); ++i) {
        if ((*found)[i].inPlace) continue;
        toStage.push_back(mUpdateAssets[i].filename);
        if (!(*found)[i].staged) toFetch.push_back(mUpdateAssets[i].filename);
    }
    LDownload& download = LFrame::Download();
    // The download ends normally even when files failed, so its outcome has to be judged from the
    // digests below.
    co_await download.LoadFileByPath(LTool_Path::CombinePath(ServerRoot(), mServerVer.VesionText()),
                                     toFetch, staging);

    // A fetched file's MD5 was taken as it arrived; a file staged before was checked above.
    std::string failed;
    for (std::size_t i = 0; i < mUpdateAssets.size(); ++i) {
        const UpdateAssetInfo& entry = mUpdateAssets[i];
        if ((*found)[i].inPlace || (*found)[i].staged) continue;
        // This must give the same text as the download's own join of directory, '/' and name,
        // because DigestOf looks the digest up by that path.
        const std::string staged = LTool_Path::CombinePath(staging, entry.filename);
        const std::string* digest = download.DigestOf(staged);
        // A null digest means the download did not write the file, which counts as a failure just
        // like a differing MD5.
        if (digest != nullptr && UpdateJournal::SameMD5(*digest, entry.md5)) continue;
        RemoveQuietly(staged);
        failed += (failed.empty() ? "" : ", ") + entry.filename;
    }
    // Files that passed stay in the staging folder, so the next try finds them there and fetches
    // only those that failed.
    if (!failed.empty()) {
        engine::Log::warning("UpdateResource failed files = {0}", failed);
        mStopped = true;
        co_return;
    }
    // The plan gets toStage rather than toFetch, so files staged by an earlier try are moved too.
    // On failure the staging folder is kept and no version is recorded here.
    if (!UpdateJournal::Apply(MakePlan(toStage, *local), root, staging)) {
        mStopped = true;
        co_return;
    }
    // The moved files reach the disk before the version is recorded; the flush waits for the
    // whole file system, a worker's wait rather than a frame's.
    const std::shared_ptr<engine::AsyncOperation> flush =
        engine::runInBackground([root] { UpdateJournal::Flush(root); });
    co_await *flush;
    for (const UpdateAssetInfo& entry : mDeleteAssets) local->RemoveAsset(entry.filename);
    std::error_code ec;
    // Removed only after the journal has moved the files and the flush has ended. A failure here
    // is ignored.
    std::filesystem::remove_all(staging, ec);
    co_await engine::NextFrame{};
}

UpdateJournal::Plan LVersionUpdate::MakePlan(const std::vector<std::string>& staged,
                                             const LAssetBundleVersionInfo& local) {
    UpdateJournal::Plan plan{mServerVer.VesionText(), RecordedList(local), {}, {}};
    // Holds every name of the update, including files already in place that need no move. If such
    // a file is also listed for deletion, it is neither moved nor deleted.
    std::set<std::string> kept;
    for (const UpdateAssetInfo& entry : mUpdateAssets) {
        kept.insert(entry.filename);
        if (std::find(staged.begin(), staged.end(), entry.filename) != staged.end())
            plan.moves.push_back(entry);
    }
    // Never a file the update also brings.
    for (const UpdateAssetInfo& entry : mDeleteAssets)
        if (!kept.contains(entry.filename)) plan.deletes.push_back(entry.filename);
    return plan;
}

LAssetBundleVersionInfo LVersionUpdate::RecordedList(const LAssetBundleVersionInfo& local) {
    // Works on a copy, so the caller's list keeps its version and entries. MakePlan and
    // RecordVersion both build their list here, which keeps the journal's plan and the final
    // record in agreement.
    LAssetBundleVersionInfo list = local;
    list.mVersion = mServerVer;
    // The device now holds the server's files: the list says so, and a later comparison
    // fetches none of them again.
    if (mServerList) list.mUpdateAssetInfoList = mServerList->mUpdateAssetInfoList;
    return list;
}

// Runs after UpdateResource has flushed the moved files, or directly after the list comparison
// when nothing differed. The resources are reloaded last, once the new version is on record.
engine::FrameTask LVersionUpdate::RecordVersion() {
    mVersionStep = Step::VersionDone;
    const LAssetBundleVersionInfo list = RecordedList(*LocalList());
    engine::Log::info("first ver = " + mLocalVer.VesionText());
    engine::Log::info("current ver = " + mServerVer.VesionText());
    UpdateJournal::RecordVersion(mServerVer.VesionText(), list);
    co_await LFrame::Resource().Reload();
}

// Only marks the step; the wait in WaitVersionStep sees it and the flow goes on from there. The
// function is static, so the game may keep the callback without holding an object.
void LVersionUpdate::OnConfrimUpdate() {
    engine::Log::info("ConfrimUpdate  version");
    mVersionStep = Step::ConfrimUpdate;
}

// mStopped is set before quitting, so the pending wait ends and WaitAssetsUpdate returns without
// starting the download.
void LVersionUpdate::OnCancelUpdate() {
    mStopped = true;
    LFrame::QuitApplication();
}

// The update state is static and would outlast the engine; this initializer registers Reset to run
// at the end of each frame life.
const bool LVersionUpdate::kLastsOneLife = FrameLife::AtEnd(&LVersionUpdate::Reset);

// Every field has to be put back: a leftover mStopped, for instance, would end the next run's
// waits at once and make it return before recording anything.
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
