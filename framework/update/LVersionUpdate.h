// LVersionUpdate: the version update flow. Brings the device's bundles and data files up to the
// asset server's version before play, with the player's consent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/FrameTask.h"
#include "settings/LDefine.h"
#include "update/LAssetBundleVersionInfo.h"
#include "update/LVersionInfo.h"
#include "update/UpdateAssetInfo.h"
#include "update/UpdateJournal.h"

namespace lframe {

/// Run `WaitAssetsUpdate` in a frame task of the game after the frame root's start-up. Set
/// `LResource::OnVersionUpdate` first: it is handed a confirm and a cancel callback when files
/// are to be fetched or deleted and should call one of them, at once or in a later frame.
///
/// The asset server is any static HTTP server under the settings' HttpServerAssetRootUrl:
///   VersionCode.json                          the current version text ("Android_1.2.0.4")
///   <version text>/File/VersionResList.json   that version's resource list
///   <version text>/<filename>                 each file of the list
/// (`lframe publish` lays out this tree from a bundle build.)
///
/// The steps: read both versions (the server's with a 5 second time-out); stop unless the
/// server's is newer (LVersionInfo::CheckVersion); fetch the server's list and compare it with
/// the device's; ask for consent when anything is to be fetched or deleted; download into a
/// staging folder under the asset root (kStagingFolder), check every file's MD5 against the
/// list, move the files into place and delete the files the new version no longer has; save the
/// device's list (the server's entries and version) and then the version file
/// "VersionCode.json"; reload the resource module's manifest and bundle map.
///
/// Nothing on the device is written before consent, and nothing is recorded unless the update
/// is complete:
/// - an unreachable server, a malformed version text, or a list that cannot be fetched or read
///   (warning "VersionResList error url = {0}" for one that is not a list) ends the flow with
///   nothing written; the game goes on with what it has;
/// - a file that fails to download or does not match its MD5 ends the flow after the warning
///   "UpdateResource failed files = {0}" (the names, comma-separated): no file is moved into
///   place and no version is recorded, so the next start tries again; files already staged
///   with the right MD5 are kept and not fetched again;
/// - an entry whose file is already in place with the list's MD5 is not fetched again (a start
///   after an interrupted update fetches only what is missing);
/// - a list entry whose name would leave the asset root (absolute, "..", a backslash, a drive
///   letter, the staging folder or the journal's) is refused with the warning
///   "UpdateAsset refused filename = {0}" and never written or deleted;
/// - with no OnVersionUpdate set when consent is due, the error "OnVersionUpdate not set" is
///   logged and the flow ends; a cancel quits the app (LFrame::QuitApplication) and the flow
///   ends with the device unchanged.
/// A crash of the app at any point leaves every file either its old or its new complete version
/// (files replace each other by rename), and the version as a whole is never half-applied: the
/// move into place is journaled (UpdateJournal), and the next start, before anything loads,
/// finishes an interrupted move from the staging folder and records the new version, or puts
/// the old files back when the staging folder is gone or incomplete; a crash before the move
/// leaves the old version, and the next update fetches only what is still missing. The moved
/// files are flushed to disk together (one flush of their file system) before the version is
/// recorded. The MD5s are computed on the main thread, in the frame after the last download
/// (some tens of milliseconds for 32 MiB).
///
/// The state is shared by the class and kept for the run: the flow is meant to run once per app
/// run (a second run appends to the two lists). It goes back to its initial values when the
/// engine is destroyed (core/FrameLife.h), so the next engine's flow starts afresh.
///
/// \code
///   lframe::LFrame::Resource().OnVersionUpdate =
///       lframe::FrameAction<lframe::FrameAction<>, lframe::FrameAction<>>(
///           [](lframe::FrameAction<> confirm, lframe::FrameAction<>) { confirm.Invoke(); });
///   co_await lframe::LVersionUpdate::WaitAssetsUpdate();   // inside a frame task of the game
/// \endcode
class LVersionUpdate {
public:
    using VersionStep = LDefine::VersionStep;

    /// The last step completed (or confirmed).
    static inline VersionStep mVersionStep = VersionStep::First;
    /// The version recorded on the device; 0.0.0.0 when there is none.
    static inline LVersionInfo mLocalVer;
    /// The version the server announces; 0.0.0.0 when it could not be read.
    static inline LVersionInfo mServerVer;
    /// Entries to fetch, and entries to delete, from the list comparison.
    static inline std::vector<UpdateAssetInfo> mUpdateAssets;
    static inline std::vector<UpdateAssetInfo> mDeleteAssets;

    /// The folder of the asset root where a download is staged until it is complete.
    static inline const std::string kStagingFolder = ".update";

    /// Frame task: the whole flow; ends when it is finished, not needed, or stopped.
    static engine::FrameTask WaitAssetsUpdate();
    /// Frame task: runs one step, logs "Current step = {0}" with its name, and waits until
    /// mVersionStep is `step` (for ConfrimUpdate: until the game confirms) or the flow stops.
    /// First and UncompressResource do nothing and wait for a step that never comes.
    static engine::FrameTask WaitVersionStep(VersionStep step);
    /// Frame task: reads the server's version file (5 s time-out) and the device's.
    static engine::FrameTask GetVersionFile();
    /// Frame task: fetches the server's list and fills mUpdateAssets and mDeleteAssets.
    static engine::FrameTask LoadVersionList();
    /// Frame task: downloads, checks, moves into place and deletes (see above).
    static engine::FrameTask UpdateResource();
    /// The confirm callback handed to the game: logs "ConfrimUpdate  version".
    static void OnConfrimUpdate();
    /// The cancel callback handed to the game: quits the app.
    static void OnCancelUpdate();

    /// Whether the flow has stopped short of an update it found due (no consent callback, a
    /// cancel, a failed download, an unreadable list).
    [[nodiscard]] static bool IsStopped() noexcept { return mStopped; }

private:
    static engine::FrameTask RecordVersion();
    // The journaled move of the staged files and the deletions.
    static UpdateJournal::Plan MakePlan(const std::vector<std::string>& staged,
                                        const LAssetBundleVersionInfo& local);
    // The device's list as the new version records it.
    static LAssetBundleVersionInfo RecordedList(const LAssetBundleVersionInfo& local);
    // Every field back to its initial value, when the framework's life ends (FrameLife): the
    // flow runs at most once per engine.
    static void Reset();
    static const bool kLastsOneLife;

    // The server's list as received (refused names taken out); null until one is read.
    static inline std::shared_ptr<LAssetBundleVersionInfo> mServerList;
    static inline bool mStopped = false;
};

}  // namespace lframe
