// The journaled move of an update into place, its record, and the recovery of an interrupted
// move at start.
#include "update/UpdateJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/data/JsonRecord.h"
#include "engine/log/Error.h"
#include "engine/log/Log.h"
#include "engine/platform/AtomicFile.h"
#include "settings/LDefine.h"
#include "settings/LSerialize.h"
#include "tools/LTool_File.h"
#include "tools/LTool_Path.h"
#include "update/LVersionUpdate.h"
#include "update/detail/UpdateKillPoint.h"

namespace lframe {
namespace {

namespace fs = std::filesystem;

struct JournalMove {
    std::string filename;
    std::string md5;
    /// A file was in place before the move: it is kept until the version is recorded.
    bool replaces = false;
    ENGINE_JSON_FIELDS(JournalMove, filename, md5, replaces)
};

struct JournalRecord {
    std::string versionText;
    LAssetBundleVersionInfo list;
    std::vector<JournalMove> moves;
    std::vector<std::string> deletes;
    ENGINE_JSON_FIELDS(JournalRecord, versionText, list, moves, deletes)
};

fs::path JournalFolder(const std::string& root) {
    return fs::path(root) / UpdateJournal::kFolder;
}
fs::path JournalFile(const std::string& root) {
    return JournalFolder(root) / "Journal.json";
}
fs::path Kept(const std::string& root, const std::string& name) {
    return JournalFolder(root) / "Files" / name;
}
fs::path Below(const std::string& root, const std::string& name) {
    return fs::path(LTool_Path::CombinePath(root, name));
}

bool IsSafeName(const std::string& name) {
    return !name.empty() && name.find('\\') == std::string::npos &&
           LTool_Path::IsSafeFileName(name);
}

bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Keeps the file at `from` under `kept` without moving it: a second name for the same file,
// or a copy that takes its name only when complete.
void Keep(const fs::path& from, const fs::path& kept) {
    fs::create_directories(kept.parent_path());
    if (::link(from.c_str(), kept.c_str()) == 0) return;
    if (errno == EEXIST) return;
    const fs::path part = kept.string() + ".part";
    fs::copy_file(from, part, fs::copy_options::overwrite_existing);
    fs::rename(part, kept);
}

// The moves and deletes have not been flushed one by one: one flush of the file system before
// the version is recorded.
void FlushToDisk(const std::string& root) {
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

void MoveOne(const JournalMove& move, const std::string& root, const std::string& staging) {
    const fs::path to = Below(root, move.filename);
    fs::create_directories(to.parent_path());
    if (move.replaces && IsFile(to) && !IsFile(Kept(root, move.filename))) {
        Keep(to, Kept(root, move.filename));
        detail::UpdateStepDone();
    }
    // rename() replaces the old file in one step: a reader sees the old or the new one.
    fs::rename(Below(staging, move.filename), to);
    detail::UpdateStepDone();
}

void DeleteOne(const std::string& name, const std::string& root) {
    const fs::path path = Below(root, name);
    if (!IsFile(path)) return;
    const fs::path kept = Kept(root, name);
    if (IsFile(kept)) {
        fs::remove(path);
    } else {
        fs::create_directories(kept.parent_path());
        fs::rename(path, kept);
    }
    detail::UpdateStepDone();
}

// Puts every kept file back over what the move put in its place, and removes the files the
// move added.
void Undo(const JournalRecord& journal, const std::string& root) {
    std::error_code ec;
    for (const JournalMove& move : journal.moves)
        if (!move.replaces && IsFile(Below(root, move.filename)))
            fs::remove(Below(root, move.filename), ec);
    const fs::path keptRoot = JournalFolder(root) / "Files";
    std::vector<fs::path> kept;
    for (auto it = fs::recursive_directory_iterator(keptRoot, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() != ".part") kept.push_back(*it);
    for (const fs::path& file : kept) {
        const fs::path to = fs::path(root) / file.lexically_relative(keptRoot);
        fs::create_directories(to.parent_path(), ec);
        fs::rename(file, to, ec);
        if (ec)
            engine::Log::warning("UpdateResource cannot put back {0}: {1}", to.generic_string(),
                                 ec.message());
    }
    FlushToDisk(root);
}

void RemoveJournal(const std::string& root) {
    std::error_code ec;
    fs::remove(JournalFile(root), ec);
    detail::UpdateStepDone();
    fs::remove_all(JournalFolder(root), ec);
}

bool ReadJournal(const std::string& root, JournalRecord& journal) {
    try {
        const std::string text = LTool_File::ReadAllText(JournalFile(root).generic_string());
        engine::readJsonText(text, journal);
    } catch (...) {
        engine::Log::warning("UpdateResource journal unreadable: {0}",
                             engine::describeException(std::current_exception()).summary());
        journal = {};
        return false;
    }
    // Only the update writes it, but a damaged one must not reach outside the asset root.
    bool safe = true;
    for (const JournalMove& move : journal.moves) safe = safe && IsSafeName(move.filename);
    for (const std::string& name : journal.deletes) safe = safe && IsSafeName(name);
    if (!safe) {
        engine::Log::warning("UpdateResource journal unreadable: {0}", "a name leaves the root");
        journal = {};
    }
    return safe;
}

// Every file of the new version is in place, or staged with its MD5: the move can be finished.
bool CanFinish(const JournalRecord& journal, const std::string& root, const std::string& staging,
               std::vector<JournalMove>& left) {
    for (const JournalMove& move : journal.moves) {
        if (UpdateJournal::HasMD5(Below(root, move.filename).generic_string(), move.md5)) continue;
        if (!UpdateJournal::HasMD5(Below(staging, move.filename).generic_string(), move.md5))
            return false;
        left.push_back(move);
    }
    return true;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

bool UpdateJournal::HasMD5(const std::string& path, const std::string& md5) {
    return IsFile(path) && EqualIgnoringCase(LTool_File::GetFileMD5(path), md5);
}

bool UpdateJournal::SameMD5(std::string_view a, std::string_view b) {
    return EqualIgnoringCase(a, b);
}

bool UpdateJournal::Apply(const Plan& plan, const std::string& root, const std::string& staging) {
    if (IsFile(JournalFile(root))) Recover();
    std::error_code ec;
    fs::remove_all(JournalFolder(root), ec);

    JournalRecord journal{plan.versionText, plan.list, {}, plan.deletes};
    for (const UpdateAssetInfo& entry : plan.moves)
        journal.moves.push_back({entry.filename, entry.md5, IsFile(Below(root, entry.filename))});
    const auto written =
        engine::writeFileAtomically(JournalFile(root), engine::toJsonText(journal, true));
    if (!written) {
        engine::Log::warning("UpdateResource failed files = {0}", JournalFile(root).string());
        engine::Log::info(written.error());
        return false;
    }
    detail::UpdateStepDone();

    std::string current;
    try {
        for (const JournalMove& move : journal.moves) {
            current = move.filename;
            MoveOne(move, root, staging);
        }
        for (const std::string& name : journal.deletes) {
            current = name;
            DeleteOne(name, root);
        }
    } catch (const std::exception& e) {
        engine::Log::warning("UpdateResource failed files = {0}", current);
        engine::Log::info(e.what());
        Undo(journal, root);
        RemoveJournal(root);
        return false;
    }
    return true;
}

void UpdateJournal::Flush(const std::string& root) {
    FlushToDisk(root);
}

void UpdateJournal::RecordVersion(const std::string& versionText,
                                  const LAssetBundleVersionInfo& list) {
    const std::shared_ptr<LAssetBundleVersionInfo> local =
        LSerialize::Load<LAssetBundleVersionInfo>(false);
    local->mVersion = list.mVersion;
    local->mUpdateAssetInfoList = list.mUpdateAssetInfoList;
    // The list first, the version file last: the version file is what says the update is
    // done, so a crash between the two finishes or repeats the update instead of skipping it.
    LSerialize::Save<LAssetBundleVersionInfo>(true);
    detail::UpdateStepDone();
    LTool_File::WriteAllText(LDefine::FullPath::Persistent::VersionCodeFilePath(), versionText);
    detail::UpdateStepDone();
    RemoveJournal(LDefine::FullPath::Persistent::AssetRoot());
}

UpdateJournal::Outcome UpdateJournal::Recover() {
    const std::string& root = LDefine::FullPath::Persistent::AssetRoot();
    const std::string staging = LTool_Path::CombinePath(root, LVersionUpdate::kStagingFolder);
    std::error_code ec;
    if (!IsFile(JournalFile(root))) {
        // Killed after the journal went: only the kept old files are left.
        fs::remove_all(JournalFolder(root), ec);
        return Outcome::Nothing;
    }
    JournalRecord journal;
    std::vector<JournalMove> left;
    if (ReadJournal(root, journal) && CanFinish(journal, root, staging, left)) {
        bool moved = false;
        try {
            for (const JournalMove& move : left) MoveOne(move, root, staging);
            for (const std::string& name : journal.deletes) DeleteOne(name, root);
            moved = true;
            FlushToDisk(root);
            RecordVersion(journal.versionText, journal.list);
            fs::remove_all(staging, ec);
            engine::Log::info("UpdateResource resumed: {0} moved into place", journal.versionText);
            return Outcome::Finished;
        } catch (const std::exception& e) {
            engine::Log::warning("UpdateResource cannot finish {0}: {1}", journal.versionText,
                                 e.what());
        }
        // Every file is in place and the journal stays: the next start records the version.
        if (moved) return Outcome::Nothing;
    }
    Undo(journal, root);
    RemoveJournal(root);
    engine::Log::warning(
        "UpdateResource undone: the interrupted move of {0} was put back (its staging folder "
        "was incomplete); the device keeps its version",
        journal.versionText.empty() ? std::string("an update") : journal.versionText);
    return Outcome::Undone;
}

}  // namespace lframe
