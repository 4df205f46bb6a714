// LTool_Zip: packs a directory tree into a zip archive and unpacks an archive into a directory.
#pragma once

#include <string>

#include "core/FrameAction.h"
#include "engine/data/ZipArchive.h"
#include "engine/frame/FrameTask.h"

namespace lframe {

/// Zip archives with UTF-8 entry names, deflate level 6 and 4096-byte copy buffers.
///
/// Packing takes every file below the source directory except ".meta" files; an entry is named
/// by the file's path below the root ("root/Bundle/a.b" becomes "Bundle/a.b") and stamped with
/// the current local time. Unpacking runs as a frame task that does all its work in its first
/// step (the frame is blocked meanwhile), then waits one frame: entries are written below the
/// target directory, replacing existing files; an entry whose name is absolute or holds a ".."
/// piece is skipped; a directory entry only makes its directory. Read and write errors throw
/// (engine::ZipError, std::filesystem::filesystem_error) and end the unpack; files written so
/// far stay.
///
/// \code
///   lframe::LTool_Zip::Compress("Build/File", "Build/File.zip");
///   lframe::LTool_Zip::OnDecompress = [](float progress) { bar.SetFill(progress); };
///   co_await lframe::LTool_Zip::Decompress(packagedZip, persistentFileDir);
/// \endcode
class LTool_Zip {
public:
    /// Progress of unpacking: after each entry, the entries handled so far over the total (the
    /// last call gives 1). Absent unless the game sets it.
    static inline FrameAction<float> OnDecompress;

    /// Writes the archive `targetFile` (its directory is made; an existing file is replaced
    /// when the archive is complete) holding the files below `sourceDirPath`.
    static void Compress(const std::string& sourceDirPath, const std::string& targetFile);
    /// Adds the file `fileName` to `output`, named by its path below `rootPath`. The file's
    /// bytes are read when the archive is finished.
    static void CompressFile(const std::string& fileName, engine::ZipWriter& output,
                             const std::string& rootPath);

    /// Frame task: unpacks `sourceFile` below `targetPath`. A missing archive logs
    /// "sourceFile not found " with its path and writes nothing.
    static engine::FrameTask Decompress(std::string sourceFile, std::string targetPath);
    /// Writes the rest of `input` to the file `fileName`, replacing any.
    static void DecompressFile(engine::ZipEntryReader& input, const std::string& fileName);

    /// The entry name of `fileName` below `rootPath`.
    [[nodiscard]] static std::string EntryName(const std::string& fileName,
                                               const std::string& rootPath);

private:
    static constexpr int compressLevel = 6;
    static constexpr int bufferSize = 4096;
};

}  // namespace lframe
