// UpdateJournal: moving a verified update into place as one step across a crash, and the
// recovery at the next start of a move that was cut short.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "update/LAssetBundleVersionInfo.h"
#include "update/UpdateAssetInfo.h"

namespace lframe {

/// An update moves its files from the staging folder into the asset root one rename at a
/// time; a crash between two renames would leave files of both versions, each whole, with the
/// old version still recorded, and the next start would run a new manifest with an old bundle
/// map. The journal makes the move all-or-nothing:
///
/// - Apply first writes the whole move to "<asset root>/.update-undo/Journal.json" (flushed to
///   disk), then keeps every file the move replaces or deletes in ".update-undo/Files/" (a
///   hard link, or a copy where the file system has none) before it renames over or removes it.
/// - Flush, after Apply, waits until the moved files are on disk: the version is recorded only
///   then. It flushes the file system (every file written on it meanwhile, other programs' too,
///   which can take a quarter of a second), so the version update runs it on a worker.
/// - RecordVersion, after the version is recorded, removes the journal and the kept files.
/// - Recover, at the next start before anything loads (LResource::InitResource), finds a
///   journal left by a crash and either finishes the move — when every file of the new version
///   is in place or waiting in the staging folder with its MD5 — and records the new version,
///   or, when the staging folder is gone or incomplete, puts the kept files back and removes
///   the files the move added. Either way the device then holds one whole version.
///
/// Recover logs "UpdateResource resumed: {0} moved into place" (info) when it finished a move,
/// and the warning "UpdateResource undone: the interrupted move of {0} was put back ..." when
/// it put one back.
///
/// Failures: a file that cannot be moved makes Apply put everything back (warning
/// "UpdateResource failed files = {0}" with the name, then the reason) and answer false. A
/// journal that cannot be read, or that names a file outside the asset root, is logged
/// ("UpdateResource journal unreadable: {0}") and the files it kept are put back. When the
/// files are all in place but the version cannot be recorded, Recover warns
/// ("UpdateResource cannot finish {0}: {1}") and leaves the journal for the next start.
///
/// \code
///   lframe::UpdateJournal::Plan plan{"Android_1.0.0.2", serverList, staged, removed};
///   if (!lframe::UpdateJournal::Apply(plan, root, staging)) return;   // nothing changed
///   lframe::UpdateJournal::Flush(root);                                 // on a worker
///   lframe::UpdateJournal::RecordVersion(plan.versionText, plan.list);
/// \endcode
class UpdateJournal {
public:
    struct Plan {
        /// The text the version file gets ("Android_1.0.0.2").
        std::string versionText;
        /// The device's resource list once the version is recorded.
        LAssetBundleVersionInfo list;
        /// Staged files, already checked against their MD5, to move into place.
        std::vector<UpdateAssetInfo> moves;
        /// Files below the asset root that the new version no longer has.
        std::vector<std::string> deletes;
    };

    enum class Outcome {
        Nothing,   ///< no interrupted move, or one whose record must wait for the next start
        Finished,  ///< the move was finished and the new version recorded
        Undone,    ///< the files were put back; the device keeps its version
    };

    /// The journal's folder in the asset root; update lists may not name files in it.
    static inline const std::string kFolder = ".update-undo";

    /// Moves the plan's files from `staging` into `root` and deletes its old files, journaled.
    /// False when a move failed: the asset root is as it was before, and the files not yet
    /// moved stay staged.
    [[nodiscard]] static bool Apply(const Plan& plan, const std::string& root,
                                    const std::string& staging);
    /// Returns once what Apply moved into `root` is on disk (the whole file system is flushed).
    /// Safe on any thread.
    static void Flush(const std::string& root);
    /// Saves `list` as the device's resource list, then writes `versionText` to the version file,
    /// then removes the journal and the files it kept.
    static void RecordVersion(const std::string& versionText, const LAssetBundleVersionInfo& list);
    /// Finishes or undoes the move that a crash interrupted, in the persistent asset root.
    static Outcome Recover();

    /// The file is there and its MD5 is `md5` (in either case). A missing file is quietly
    /// false.
    [[nodiscard]] static bool HasMD5(const std::string& path, const std::string& md5);
    /// Two digests are the same, in either case.
    [[nodiscard]] static bool SameMD5(std::string_view a, std::string_view b);
};

}  // namespace lframe
