// Replacing a file so that a crash never leaves it half-written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Result.h"

namespace engine {

/// How a file is replaced.
struct AtomicWriteOptions {
    /// A file that does not exist yet is made readable by its owner only (0600), for files that
    /// may hold secrets. Otherwise a new file gets 0666 less the umask. An existing file always
    /// keeps its own permissions.
    bool ownerOnly = false;
    /// Flush the new content to disk before the rename and sync the directory after it, so the
    /// replacement also survives a power loss. Without it the replacement survives a crash of the
    /// app (the old file stays whole until the new one takes its name), which is what bulk
    /// writers need; like the tools that unpack archives, it then leaves durability against a
    /// power cut to the system's own writeback.
    bool durable = true;
    /// First remove what earlier interrupted writes of the same target left behind.
    bool removeLeftovers = true;
};

/// Writes `bytes` to a new temporary file beside `path`, flushes it to disk, then renames it
/// over `path` (an atomic replace on POSIX file systems). Parent folders are made as needed.
/// Fails (the reason names the file and what the system said) when the folder cannot be made or
/// the file cannot be written, flushed or renamed; `path` is then untouched, the temporary file is
/// removed, and so are the folders the write made (those that existed before stay, and so does
/// one that another file has reached meanwhile).
///
/// The temporary file is made with O_EXCL and O_NOFOLLOW under an unpredictable name
/// (".<name>.lftmp.<16 hex digits>"), readable by its owner only until it takes the target's
/// permissions just before the rename. A writer that was killed leaves it behind; the next write
/// of the same target removes it, and so does the engine's start-up for the persistent data
/// directory (see removeTemporaryLeftovers). A leftover is only removed when no live writer holds
/// it.
///
/// \code
///   if (auto saved = engine::writeFileAtomically(
///           engine::Application::persistentDataPath() / "save.json", toJsonText(save, true));
///       !saved)
///       engine::Log::error("the game could not be saved: {0}", saved.error());
/// \endcode
[[nodiscard]] Result<void> writeFileAtomically(const std::filesystem::path& path,
                                               std::string_view bytes,
                                               const AtomicWriteOptions& options = {});

/// The same replacement, written piece by piece: for content too large to hold in memory, or
/// produced as it streams in. Nothing appears at the target until commit() succeeds; a writer
/// destroyed without a successful commit removes its temporary file and the folders it made.
///
/// \code
///   engine::AtomicFileWriter out(dest, {.durable = false});
///   while (auto n = source.read(buffer, sizeof buffer))
///       if (!out.write(buffer, n)) break;
///   if (!out.commit()) engine::Log::error("cannot write {0}: {1}", dest.string(), out.error());
/// \endcode
class AtomicFileWriter {
public:
    /// Makes the parent folders and opens the temporary file; check isOpen().
    explicit AtomicFileWriter(std::filesystem::path path, AtomicWriteOptions options = {});
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    /// False when the folders or the temporary file could not be made (error() says why), and after
    /// commit() or abandon().
    [[nodiscard]] bool isOpen() const noexcept { return fd_ >= 0; }
    /// Appends; false (with error()) when the write fails or the writer is not open.
    [[nodiscard]] bool write(const void* data, std::size_t size);
    /// Puts the content in place. False (with error()) when that fails; the target is then as it
    /// was. The writer is closed either way.
    [[nodiscard]] bool commit();
    /// Removes the temporary file and the folders made for it (while empty); the target stays
    /// as it was.
    void abandon() noexcept;

    /// Why the last step failed, naming the file; empty while all went well.
    [[nodiscard]] const std::string& error() const noexcept { return error_; }
    /// The target file.
    [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }

private:
    bool fail(const std::string& what);
    bool exchangeWithTarget() noexcept;

    std::filesystem::path path_;
    std::filesystem::path temp_;
    AtomicWriteOptions options_;
    int fd_ = -1;
    unsigned newFileMode_ = 0600;  // permissions if the target still does not exist at commit
    unsigned createdMode_ = 0600;  // what the temporary file was made with
    std::string error_;
    std::vector<std::filesystem::path> createdFolders_;  // made for the target, deepest first
};

/// Removes the temporary files that interrupted atomic writes left in `directory` (and below
/// it, when `recursive`), including those of the older ".tmp<digits>" naming. Files that a live
/// writer holds stay. Returns how many were removed; a missing directory removes none.
std::size_t removeTemporaryLeftovers(const std::filesystem::path& directory, bool recursive);

}  // namespace engine
