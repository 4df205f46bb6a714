// Unpacking a zip archive into a directory on the engine's workers, several entries at a time,
// while the main thread only looks at how far it got.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/ZipArchive.h"
#include "engine/log/Result.h"

namespace engine {

class WorkerPool;

/// A file could not be written (no permission, a full disk...); path() names it. An unpack reports
/// it through ZipExtraction::result() and failedFile().
class ZipWriteError : public ZipError {
public:
    /// The reason, and the file that could not be written.
    /// @{
    ZipWriteError(const std::string& message, std::filesystem::path path)
        : ZipError(message), path_(std::move(path)) {}
    [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }
    /// @}

private:
    std::filesystem::path path_;
};

/// One unpack of an archive below a target directory. start() hands the whole of it to the
/// engine's workers: opening and checking the archive (ZipReader: overlapping entries are
/// refused), the size limits, then the entries, a few workers at a time, each over its own
/// reader of one mapping of the file. The main thread asks, any time, how each entry came out,
/// in archive order, so it can report progress every frame without ever waiting.
///
/// Memory stays small whatever the archive's size: each worker copies through its own buffer,
/// and the mapped pages of the archive are let go behind the files written.
///
/// Every file is written through an AtomicFileWriter (not flushed to disk: a crash of the app
/// never leaves a half-written file, the old one stays whole until the new one replaces it).
/// Directory entries make their directory. An entry whose name the options refuse is skipped.
///
/// The first failure (a damaged entry, a file that cannot be written, an archive over the limits)
/// stops the workers after the entries in progress; result() then holds its reason (and
/// failedFile() the file, for a write), and entries not written stay Pending. Destroying the
/// unpack stops it the same way; nothing it started outlives it on disk half-made.
///
/// \code
///   engine::ZipExtraction unpack("File.zip", persistent / "File", {.accepts = isSafeName});
///   unpack.start(engine.workers());
///   // each frame:
///   while (shown < unpack.entryCount() && unpack.outcome(shown) != Outcome::Pending) ++shown;
///   if (unpack.isFinished())
///       if (auto done = unpack.result(); !done) engine::Log::error(done.error());
/// \endcode
class ZipExtraction {
public:
    /// What may be unpacked, and how.
    struct Options {
        /// The most the entries may add up to; an archive beyond it (or beyond the free space
        /// of the target's file system) is refused before anything is written.
        std::uint64_t maxTotalSize = std::uint64_t{4} << 30;
        /// Whether an entry name may be unpacked (for example: not absolute, no ".." piece).
        /// Called on a worker: it must not touch shared state. Absent: every name.
        std::function<bool(std::string_view name)> accepts;
        /// Size of each worker's copy buffer.
        std::size_t bufferSize = std::size_t{256} << 10;
    };

    /// How one entry came out.
    enum class Outcome : std::uint8_t {
        Pending,    ///< not done yet (or never, after a failure)
        Written,    ///< the file is in place
        Directory,  ///< a directory entry: its directory exists
        Skipped,    ///< the name was refused
        Nameless,   ///< an entry without a name: nothing to do
    };

    /// An unpack of the archive file `archive` below the directory `target`; nothing is read
    /// before start().
    ZipExtraction(std::filesystem::path archive, std::filesystem::path target, Options options);
    ~ZipExtraction();
    ZipExtraction(const ZipExtraction&) = delete;
    ZipExtraction& operator=(const ZipExtraction&) = delete;

    /// Main thread. Uses all but one of the pool's threads for the entries (at least one). A
    /// second call does nothing.
    void start(WorkerPool& workers);

    /// The archive has been opened and its entries are known (entryCount(), entryName()).
    [[nodiscard]] bool isPlanned() const noexcept;
    /// 0 until planned.
    [[nodiscard]] std::size_t entryCount() const noexcept;
    /// Throws std::out_of_range for an index not below entryCount().
    [[nodiscard]] const std::string& entryName(std::size_t index) const;
    /// How entry `index` came out; Pending until planned and for an index not below entryCount().
    [[nodiscard]] Outcome outcome(std::size_t index) const noexcept;
    /// Every worker of this unpack has stopped: all entries are done, or it failed.
    [[nodiscard]] bool isFinished() const noexcept;
    /// The first failure's reason, as soon as there is one (the unpack then stops); ok otherwise,
    /// so that once isFinished() an ok result means every entry came out.
    [[nodiscard]] Result<void> result() const;
    /// The file that could not be written, when that is why the unpack failed; empty otherwise.
    [[nodiscard]] std::filesystem::path failedFile() const;

    struct State;  // shared with the workers

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
