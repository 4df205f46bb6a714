// LTool_File: the framework's file operations — enumeration, copies, whole-file bytes and texts,
// text encodings and MD5 digests of files.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AtomicFile.h"
#include "tools/LFileInfo.h"
#include "tools/LIOException.h"

namespace lframe {

/// Static file tools. Every path they hand out is a full path with '/' separators. Missing parent
/// directories are made on demand, existing files are overwritten without asking, and misuse is
/// logged rather than thrown; file-system failures (no permission, disk full, an invalid path)
/// throw LIOException, text-encoding failures LEncodingException.
///
/// Texts are UTF-8. Written texts start with the UTF-8 byte-order mark (EF BB BF); read texts
/// may start with any Unicode mark, which picks their encoding and is dropped.
///
/// \code
///   using lframe::LTool_File;
///   std::vector<std::string> tables;
///   LTool_File::GetAllFiles(dir, tables, {".json", ".lua"});
///   LTool_File::WriteAllText(dir + "/index.txt", "...");        // replaced atomically
///   std::string digest = LTool_File::GetFileMD5(dir + "/a.b");  // 32 upper-case hex digits
/// \endcode
class LTool_File {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Extensions = std::vector<std::string>;

    /// Adds every file at every depth below `filePath` whose path ends with one of `extension`
    /// (any letter case; every file when the list is empty). A file already in the list is not
    /// added again; the warning "<path>is exist" is logged instead. A missing directory adds
    /// nothing.
    static void GetAllFiles(const std::string& filePath, std::vector<std::string>& files,
                            const Extensions& extension = {});
    static void GetAllFiles(const std::string& filePath, std::vector<LFileInfo>& files,
                            const Extensions& extension = {});
    /// The same, taking the files that match none of `exceptExtension` (every file when it is
    /// empty).
    static void GetAllFilesExcept(const std::string& filePath, std::vector<std::string>& files,
                                  const Extensions& exceptExtension = {});
    static void GetAllFilesExcept(const std::string& filePath, std::vector<LFileInfo>& files,
                                  const Extensions& exceptExtension = {});
    /// The path ends with one of `extensions`, ignoring letter case (".json" and "json" both match
    /// "a.json").
    [[nodiscard]] static bool IsExtension(std::string_view filsPath,
                                          const Extensions& extensions) noexcept;

    /// Copies one file, overwriting. A destination ending in '/' gets the source's file name, and
    /// so does one with `destisFolder`. A missing source logs the warning "file not found {0}".
    static void CopyFile(const std::string& srcPath, const std::string& destFilePath,
                         bool destisFolder = false);
    /// Copies the tree below `srcPath` into `destPath` (files matching `extension`, or all). With
    /// `isChildDir` the copy goes into `destPath`/<source directory name>, which is emptied first.
    static void CopyAllFiles(const std::string& srcPath, const std::string& destPath,
                             bool isChildDir, const Extensions& extension = {});
    /// Copies the tree below `srcPath`, skipping files matching `exceptExtension`. Into 'out/' it
    /// goes to 'out/<source directory name>' (emptied first), into 'out' straight into 'out'.
    static void CopyAllFilesExcept(const std::string& srcPath, const std::string& destPath,
                                   const Extensions& exceptExtension = {});

    /// Writes the bytes as the whole file, replacing it atomically (a crash leaves the old file or
    /// the new one, never a mix). No bytes log the error "bytes Error {0}" and give false.
    static bool CreateFile(const std::string& destPath, std::span<const std::uint8_t> bytes);
    static bool CreateFile(const std::string& destPath, const Bytes* bytes);
    /// Deletes the file; a missing one is no error.
    static void DeleteFile(const std::string& filePath);
    /// Moves a file, replacing the destination. A missing source logs "srcFile not found {0}".
    static void RenameFile(const std::string& srcFilePath, const std::string& destFilePath);
    /// Makes the directory a file path needs (nothing when the file or the directory exists).
    static void CreateFilePath(const std::string& filePath);
    /// A file (not a directory) exists at the path.
    [[nodiscard]] static bool Exists(const std::string& filePath);

    /// The whole file. Throws LFileNotFoundException or LIOException (also for files of 2 GiB or
    /// more).
    [[nodiscard]] static Bytes ReadFileBytes(const LFileInfo& file);
    /// The whole file; on any failure logs "ReadFileBytes Exception: {0}" and gives none.
    [[nodiscard]] static std::optional<Bytes> ReadFileBytes(const std::string& filePath);
    /// A binary read stream the caller owns, or none when the file does not exist.
    [[nodiscard]] static std::unique_ptr<std::ifstream> GetFileStream(const std::string& filePath);
    /// Creates or truncates the file and writes the bytes. Throws LIOException on failure.
    static void WriteFileBytes(const LFileInfo& file, std::span<const std::uint8_t> bytes);

    /// The whole file as UTF-8; the empty text when it does not exist. A leading byte-order mark
    /// (UTF-8, UTF-16 LE/BE, UTF-32 LE/BE) picks the encoding and is dropped; without one the bytes
    /// are read in `encoding` (an iconv name such as "GBK" or "UTF-16LE"), UTF-8 when absent.
    [[nodiscard]] static std::string ReadAllText(const std::string& path,
                                                 const char* encoding = nullptr);
    /// Writes the UTF-8 text as the whole file, replaced atomically. With no encoding (or "UTF-8")
    /// the file starts with the mark EF BB BF; another encoding is written as iconv makes it.
    /// An existing file keeps its permissions; `options` say how a new one is made (owner-only
    /// for files that may hold secrets).
    static void WriteAllText(const std::string& path, std::string_view contents,
                             const char* encoding = nullptr,
                             const engine::AtomicWriteOptions& options = {});
    /// Re-encodes a text file: read as ReadAllText reads it, written in `targetEncoding` to
    /// `destFile`, or over the source when `destFile` is empty. Nothing when the source is missing.
    static void ConvertEncoding(const std::string& sourceFile, const char* targetEncoding,
                                const std::string& destFile = {});

    /// MD5 (RFC 1321) of the file as 32 upper-case hexadecimal digits, read in pieces so that size
    /// does not matter; safe on any thread. On failure logs "read md5 file error : {0} e: {1}" and
    /// gives the empty text.
    [[nodiscard]] static std::string GetFileMD5(const std::string& filePath);
};

}  // namespace lframe
