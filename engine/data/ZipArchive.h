// Zip archives over libzip: a writer that adds entries one by one with a deflate level, and a
// reader that streams entries one by one. Entry names are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/Error.h"

struct zip;
struct zip_file;

namespace engine {

namespace detail {
class ParallelDeflate;
struct DeflateJob;
}  // namespace detail

/// A zip archive could not be opened, read or written. The message is libzip's.
class ZipError : public Error {
public:
    using Error::Error;
};

/// Writes a new archive. Entries are listed with addFile/addBytes and compressed when the archive
/// is closed: entries of up to 8 MiB are read and deflated then by threads of the writer, several
/// at a time, a bounded number ahead of the archive being written and within 32 MiB of deflated
/// output held at once, in the order they were added; larger files are read through a buffer of
/// the size given and deflated as they are written. So the writer's memory stays under some
/// 48 MiB however large the tree (addBytes contents, copied when added, come on top). Entry order
/// and names are kept as added. The archive appears at its path only when close() succeeds (libzip
/// writes a temporary file and renames it), so a failed or abandoned writer leaves any earlier file
/// untouched.
///
/// \code
///   engine::ZipWriter zip("out/File.zip");
///   zip.addFile("Bundle/a.b", "assets/Bundle/a.b", std::time(nullptr), 6, 4096);
///   zip.close();   // throws engine::ZipError on failure
/// \endcode
class ZipWriter {
public:
    /// Throws ZipError when the file cannot be created.
    explicit ZipWriter(const std::filesystem::path& path);
    /// Abandons the archive unless close() ran.
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    /// Adds the entry `name` (UTF-8, '/' separators) whose content is the file at `source`.
    /// `level` is the deflate level 1-9; 0 stores the entry uncompressed. `modified` is stored as
    /// the entry's local date and time. The file must stay readable until close(). Throws
    /// ZipError when the writer is closed already or libzip refuses the entry; a file that
    /// cannot be read makes close() throw.
    void addFile(std::string_view name, const std::filesystem::path& source, std::time_t modified,
                 int level, std::size_t bufferSize = 4096);
    /// Adds an entry holding `content` (copied). Throws ZipError when the writer is closed
    /// already, memory runs out or libzip refuses the entry.
    void addBytes(std::string_view name, std::string_view content, std::time_t modified, int level);
    /// Adds a directory entry ("name/"). Throws ZipError when the writer is closed already or
    /// libzip refuses the entry.
    void addDirectory(std::string_view name, std::time_t modified);

    /// Compresses every entry and writes the archive (a valid empty archive when nothing was
    /// added). Throws ZipError; the writer is closed either way. `progress`, when given, is
    /// called on this thread as the archive is written, with the part done from 0 to 1 (each
    /// entry weighs the same; a large one moves the value as its bytes go).
    void close(const std::function<void(double)>& progress = {});

private:
    void setEntryOptions(std::int64_t index, std::time_t modified, int level);
    void addDeflated(const std::string& entry, detail::DeflateJob job, std::time_t modified,
                     int level);
    [[noreturn]] void fail(const std::string& what);

    struct ArchiveCloser {
        void operator()(zip* archive) const noexcept;
    };
    std::shared_ptr<detail::ParallelDeflate> deflate_;  // shared with the entries' sources
    std::unique_ptr<zip, ArchiveCloser> archive_;
    std::filesystem::path path_;
};

/// Reads the content of one entry as a stream. Made by ZipReader::openEntry.
class ZipEntryReader {
public:
    /// Takes over the other reader's entry; the moved-from reader must not be read again.
    /// @{
    ZipEntryReader(ZipEntryReader&&) noexcept = default;
    ZipEntryReader& operator=(ZipEntryReader&&) noexcept = default;
    /// @}
    ~ZipEntryReader() = default;

    /// Up to `capacity` decompressed bytes; 0 at the end of the entry. Throws ZipError (a damaged
    /// entry, a checksum mismatch, and content longer or shorter than the size its header
    /// declares: an entry never yields more than that size).
    std::size_t read(void* buffer, std::size_t capacity);

private:
    friend class ZipReader;
    struct FileCloser {
        void operator()(zip_file* file) const noexcept;
    };
    ZipEntryReader(zip_file* file, std::string name, std::uint64_t declared)
        : file_(file), name_(std::move(name)), declared_(declared), left_(declared) {}
    std::unique_ptr<zip_file, FileCloser> file_;
    std::string name_;
    std::uint64_t declared_;
    std::uint64_t left_;
};

/// An existing archive opened for reading. The file is mapped into memory; only the central
/// directory and the local headers are read when it is opened (and their pages let go at once),
/// entry contents are decompressed as they are read. A caller done with some entries lets go of
/// their pages with releaseEntries(), so that reading an archive through keeps only the part in
/// progress in memory, whatever the archive's size. An archive whose entries overlap (two names for
/// the same bytes, the trick of archives that unpack to many times their size) is refused when
/// opened. The file must not be truncated while a reader is open on it.
///
/// \code
///   engine::ZipReader zip("File.zip");
///   for (std::size_t i = 0; i < zip.entryCount(); ++i) {
///       auto entry = zip.openEntry(i);
///       char buffer[4096];
///       while (auto n = entry.read(buffer, sizeof buffer)) out.write(buffer, n);
///   }
/// \endcode
class ZipReader {
public:
    /// Throws ZipError when the file is missing, not a zip archive, or its entries overlap.
    explicit ZipReader(const std::filesystem::path& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    /// The number of entries, directories included.
    [[nodiscard]] std::size_t entryCount() const;
    /// The stored name, its bytes taken as UTF-8 whatever the archive's encoding flag says.
    /// Throws ZipError for an index not below entryCount().
    [[nodiscard]] std::string entryName(std::size_t index) const;
    /// Uncompressed size in bytes, as the entry's header declares it.
    [[nodiscard]] std::uint64_t entrySize(std::size_t index) const;
    /// The sum of every entry's declared size: what unpacking the whole archive writes at most.
    [[nodiscard]] std::uint64_t totalSize() const noexcept { return totalSize_; }
    /// A name ending in '/'.
    [[nodiscard]] bool isDirectory(std::size_t index) const;
    /// Throws ZipError. The reader must outlive the entry reader.
    [[nodiscard]] ZipEntryReader openEntry(std::size_t index);

    /// Lets go of the mapped pages that hold entries [first, end) (by index; with the pages
    /// between them when they do not lie side by side). Nothing is lost: the file is mapped
    /// read-only, and a page read again, by this reader or another of the same mapping, comes
    /// back from the kernel's cache. Thread-safe.
    void releaseEntries(std::size_t first, std::size_t end) const noexcept;

    /// Another reader of the same mapped file, for another thread (one reader must not be used
    /// by two threads at once). The file is not mapped or checked again. Throws ZipError.
    [[nodiscard]] std::unique_ptr<ZipReader> reopen() const;

    /// The read-only mapping of the archive file, shared by a reader and those reopen() makes;
    /// unmapped with the last of them.
    struct Mapping {
        Mapping() = default;
        Mapping(const Mapping&) = delete;
        Mapping& operator=(const Mapping&) = delete;
        ~Mapping();
        /// Lets go of the pages that hold bytes [begin, end) of the file.
        void release(std::uint64_t begin, std::uint64_t end) const noexcept;
        /// The mapped bytes of the whole file, and how many there are.
        /// @{
        void* data = nullptr;
        std::size_t size = 0;
        /// @}
        /// Where each entry's local header and data lie, by entry index.
        std::vector<std::pair<std::uint64_t, std::uint64_t>> extents;
    };

private:
    struct ArchiveCloser {
        void operator()(zip* archive) const noexcept;
    };
    ZipReader(std::shared_ptr<const Mapping> mapping, std::filesystem::path path,
              std::uint64_t totalSize);
    void openArchive();

    std::shared_ptr<const Mapping> mapping_;  // outlives archive_, which reads from it
    std::unique_ptr<zip, ArchiveCloser> archive_;
    std::filesystem::path path_;
    std::uint64_t totalSize_ = 0;
};

}  // namespace engine
