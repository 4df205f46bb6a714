// LTool_Zip: packs a directory tree into a zip archive and unpacks an archive into a directory.
#pragma once

#include <cstdint>
#include <string>

#include "core/FrameAction.h"
#include "engine/data/ZipArchive.h"
#include "engine/object/FrameTask.h"

namespace lframe {

/// Zip archives with UTF-8 entry names, deflate level 6 and 4096-byte copy buffers.
///
/// Packing takes every file below the source directory except ".meta" files; an entry is named
/// by the file's path below the root ("root/Bundle/a.b" becomes "Bundle/a.b") and stamped with
/// the current local time. Unpacking runs as a frame task: the engine's workers open the
/// archive and write the entries, several at a time (engine::ZipExtraction), while the task
/// reports each entry in archive order once a frame, so no frame waits for the disk; after the
/// last entry it waits one frame and ends. Entries are written below the target directory,
/// replacing existing files; an entry whose name is absolute or holds a ".." piece is skipped
/// (with a warning); a directory entry only makes its directory.
///
/// Each entry is written to a temporary file beside its destination and renamed into place when
/// complete, so a crash or an error never leaves a file half-written: the old file stays whole
/// until the new one replaces it. An archive is refused before anything is written when its
/// entries overlap, or when its entries add up to more than maxUnpackedSize or than the free
/// space of the target's file system. No entry yields more than the size its header declares;
/// more is an error. Read and write errors throw (engine::ZipError, LIOException) and end the
/// unpack; files written so far stay.
///
/// \code
///   lframe::LTool_Zip::Compress("Build/File", "Build/File.zip");
///   lframe::LTool_Zip::OnDecompress = [](float progress) { bar.SetFill(progress); };
///   co_await lframe::LTool_Zip::Decompress(packagedZip, persistentFileDir);
/// \endcode
class LTool_Zip {
public:
    /// Progress of unpacking: after each entry, in archive order, the entries handled so far over
    /// the total (the last call gives 1); on the main thread, as many calls in a frame as entries
    /// got done since the last one. Absent unless the game sets it.
    static inline FrameAction<float> OnDecompress;
    static constexpr std::uint64_t kDefaultMaxUnpackedSize = std::uint64_t{4} << 30;
    /// The most an unpack may write, summed over its entries (4 GiB unless the game changes it).
    static inline std::uint64_t maxUnpackedSize = kDefaultMaxUnpackedSize;

    /// Writes the archive `targetFile` (its directory is made; an existing file is replaced
    /// when the archive is complete) holding the files below `sourceDirPath`. `onProgress`, when
    /// set, hears the part written so far, from 0 to 1, on the calling thread.
    static void Compress(const std::string& sourceDirPath, const std::string& targetFile,
                         const FrameAction<float>& onProgress = {});
    /// Adds the file `fileName` to `output`, named by its path below `rootPath`. The file's
    /// bytes are read when the archive is finished.
    static void CompressFile(const std::string& fileName, engine::ZipWriter& output,
                             const std::string& rootPath);

    /// Frame task: unpacks `sourceFile` below `targetPath`. A missing archive logs
    /// "sourceFile not found " with its path and writes nothing.
    static engine::FrameTask Decompress(std::string sourceFile, std::string targetPath);
    /// Writes the rest of `input` to the file `fileName`, replacing any once the whole entry is
    /// written (see above). Throws LIOException or engine::ZipError.
    static void DecompressFile(engine::ZipEntryReader& input, const std::string& fileName);

    /// The entry name of `fileName` below `rootPath`.
    [[nodiscard]] static std::string EntryName(const std::string& fileName,
                                               const std::string& rootPath);

private:
    static constexpr int compressLevel = 6;
    static constexpr int bufferSize = 4096;
};

}  // namespace lframe
