// LTool_File: enumeration, copies, whole-file reads and atomic writes, encodings over iconv, MD5.
#include "tools/LTool_File.h"

#include <iconv.h>

#include <cerrno>
#include <filesystem>
#include <unordered_set>

#include "engine/log/Error.h"
#include "engine/log/Log.h"
#include "engine/platform/AtomicFile.h"
#include "tools/LTool.h"
#include "tools/LTool_Directory.h"
#include "tools/LTool_Path.h"

namespace lframe {
namespace fs = std::filesystem;
namespace {

// The limit is exclusive: ReadWhole refuses a size of 2147483648 bytes, and 2147483647 is the
// largest it accepts.
constexpr std::uintmax_t kMaxWholeFile = std::uintmax_t{1} << 31;  // 2 GiB
// The three bytes WriteAllText puts before UTF-8 text, and the first entry of kMarks that
// ReadAllText looks for.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Must be called right after the failing stream operation, because errno is overwritten by
// whichever later library call fails next.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

// A path that is missing or cannot be queried gives false here instead of an exception, so callers
// can use this as a plain guard.
bool IsDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// A lone "/" is kept, since stripping it would turn the root into the empty path. The callers need
// the slash gone because filename() of "data/src/" is empty, while that of "data/src" is "src".
std::string WithoutTrailingSlash(std::string text) {
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string AbsoluteText(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) throw LIOException("cannot resolve " + path, path, ec);
    return absolute.generic_string();
}

// Calls `visit` with every regular file at every depth below `root`, in the platform's order.
// Linked directories are not entered, so a link loop cannot make the walk endless.
template <class Visit>
void ForEachFile(const fs::path& root, Visit&& visit) {
    std::error_code ec;
    fs::recursive_directory_iterator it(root, ec);
    if (ec) throw LIOException("cannot list " + root.generic_string(), root.generic_string(), ec);
    const fs::recursive_directory_iterator end;
    while (it != end) {
        // An entry whose type cannot be determined counts as not regular and is skipped, so one
        // such entry does not end the walk. The separate error code keeps this apart from a
        // failure of the walk itself.
        std::error_code typeError;
        if (it->is_regular_file(typeError)) visit(it->path());
        it.increment(ec);
        // A failed increment leaves the iterator equal to `end`. Without this test inside the
        // loop, a listing that broke off half way would look like a complete one.
        if (ec)
            throw LIOException("cannot list " + root.generic_string(), root.generic_string(), ec);
    }
}

// Lets Collect serve both list types with one body: the path text is wrapped in an LFileInfo for
// one and returned unchanged for the other.
template <class Entry>
Entry MakeEntry(const std::string& fullPath) {
    if constexpr (std::is_same_v<Entry, LFileInfo>)
        return LFileInfo(fullPath);
    else
        return fullPath;
}

// Shared body of GetAllFiles and GetAllFilesExcept, which differ only in `takeMatching`. Entries
// are appended, so what the caller's list already holds stays in front.
template <class Entry>
void Collect(const std::string& filePath, std::vector<Entry>& files,
             const LTool_File::Extensions& extensions, bool takeMatching) {
    if (!IsDirectory(filePath)) return;
    // Seeded from the caller's list, so duplicates are recognised across calls as well as within
    // one walk: collecting the same directory twice into one list adds nothing the second time.
    std::unordered_set<Entry> known(files.begin(), files.end());
    // The walk starts from an absolute root, which makes each visited path a full one. The
    // duplicate test compares such paths, so a relative entry the caller put in the list would not
    // match.
    ForEachFile(AbsoluteText(filePath), [&](const fs::path& file) {
        const std::string fullPath = LTool_Path::ToUnixPath(file.generic_string());
        // With {".json"}, "a.json" gives true and "a.lua" false. Comparing that with
        // `takeMatching` keeps a.json for GetAllFiles (true) and a.lua for GetAllFilesExcept
        // (false). An empty list bypasses the test, so both modes then take every file.
        if (!extensions.empty() && LTool_File::IsExtension(fullPath, extensions) != takeMatching)
            return;
        Entry entry = MakeEntry<Entry>(fullPath);
        // The set stores its own copy of the entry, which is why the original can still be moved
        // into `files` below.
        if (!known.insert(entry).second) {
            engine::Log::warning(fullPath + "is exist");
            return;
        }
        files.push_back(std::move(entry));
    });
}

// Common last step of the copy functions and of a move between devices. The parent directories
// must exist before copy_file runs, as it does not create them.
void CopyOverwriting(const fs::path& from, const std::string& to) {
    LTool_File::CreateFilePath(to);
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) throw LIOException("cannot copy " + from.generic_string() + " to " + to, to, ec);
}

// Copies every file below `srcDir` that `take` accepts. A file's destination is its full path with
// the leading `rootText` exchanged for `destPath`: only the leading one, since the same text may
// well come back further down the tree.
template <class Take>
void CopyTree(const std::string& srcDir, const std::string& rootText, const std::string& destPath,
              Take&& take) {
    // `rootText` must be a leading part of each visited path, since only its length is used below.
    // Both callers ensure this by deriving it from the same absolute source they pass as `srcDir`.
    ForEachFile(srcDir, [&](const fs::path& file) {
        const std::string fullPath = LTool_Path::ToUnixPath(file.generic_string());
        if (!take(fullPath)) return;
        // With the source /data/src and the destination "out", the file /data/src/x/a.txt goes to
        // out/x/a.txt when `rootText` is "/data/src", and to out/src/x/a.txt when it is "/data".
        // The remainder brings its own leading '/', so `destPath` should not end in one.
        CopyOverwriting(file, destPath + fullPath.substr(rootText.size()));
    });
}

// The parent of a source directory as the text every copied path starts with; no trailing '/',
// so that the rest of each path keeps its own leading one.
std::string ParentText(const std::string& absoluteDir) {
    std::string parent = fs::path(absoluteDir).parent_path().generic_string();
    // For "/src" the parent is "/", which becomes the empty text; the remainder of a path is then
    // "/src/a.txt", still with its leading '/'. For "/data/src" the parent "/data" has nothing to
    // remove.
    if (!parent.empty() && parent.back() == '/') parent.pop_back();
    return parent;
}

// Reads a file in one piece for ReadFileBytes and ReadAllText. The checks run from the most
// specific failure to the most general, so a missing file, a directory and an oversized file each
// get their own message before any memory is allocated.
std::string ReadWhole(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status))
        throw LFileNotFoundException("file not found " + path.generic_string(),
                                     path.generic_string(), ec);
    if (fs::is_directory(status))
        throw LIOException("is a directory: " + path.generic_string(), path.generic_string(),
                           std::make_error_code(std::errc::is_a_directory));
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) throw LIOException("cannot read " + path.generic_string(), path.generic_string(), ec);
    if (size >= kMaxWholeFile)
        throw LIOException("file of 2 GiB or more: " + path.generic_string(),
                           path.generic_string());
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw LIOException("cannot open " + path.generic_string(), path.generic_string(),
                           LastError());
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // The size was taken before the file was opened, so a file that has shrunk since then yields
    // fewer bytes and is reported instead of being returned with trailing zeros. Bytes appended in
    // the meantime are not read.
    if (in.gcount() != static_cast<std::streamsize>(size))
        throw LIOException("cannot read " + path.generic_string(), path.generic_string(),
                           LastError());
    return bytes;
}

// Turns the error result of writeFileAtomically into the LIOException that callers of this class
// expect. It does not create directories, so CreateFile and WriteAllText call CreateFilePath
// first.
void WriteAtomically(const std::string& path, std::string_view bytes,
                     const engine::AtomicWriteOptions& options = {}) {
    const auto written = engine::writeFileAtomically(path, bytes, options);
    if (!written) throw LIOException(written.error(), path);
}

// Owns one iconv conversion descriptor and closes it on every way out of Convert, including its
// exceptions. Copying is disabled because two owners would close the same descriptor twice.
class IconvHandle {
public:
    // The arguments follow iconv_open's order, target first, which is the reverse of Convert's.
    // When this constructor throws, the destructor does not run, so the invalid descriptor is
    // never passed to iconv_close.
    IconvHandle(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw LEncodingException(std::string("unknown encoding conversion ") + from + " to " +
                                     to);
    }
    ~IconvHandle() { iconv_close(handle_); }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    [[nodiscard]] iconv_t get() const noexcept { return handle_; }

private:
    iconv_t handle_;
};

// Converts in two phases within one loop: first the text itself, then a flush. Whenever the output
// is full it grows and the interrupted phase resumes. Throws LEncodingException for an unknown
// encoding name or for input iconv rejects.
std::string Convert(std::string_view text, const char* from, const char* to) {
    IconvHandle converter(to, from);
    // Only a first guess: a text of 100 bytes gets 216. The extra 16 give an empty or very short
    // text some room, and also ensure that the doubling below starts from a size above zero.
    std::string out(text.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(text.data());  // iconv's signature; it never writes through it
    std::size_t inLeft = text.size();
    std::size_t used = 0;
    bool flushing = false;
    for (;;) {
        // Recomputed on each pass, because a resize can move the buffer; `used` is an offset and
        // so survives that move.
        char* outAt = out.data() + used;
        std::size_t outLeft = out.size() - used;
        // iconv advances `in` and `inLeft` past what it has consumed, so a repeated call continues
        // where the last one stopped. The call with null input writes whatever closing sequence a
        // stateful encoding needs to return to its initial state.
        const std::size_t result = flushing
                                       ? iconv(converter.get(), nullptr, nullptr, &outAt, &outLeft)
                                       : iconv(converter.get(), &in, &inLeft, &outAt, &outLeft);
        // Saved at once, before a later call can change errno. The value is only meaningful when
        // `result` is the error value.
        const int reason = errno;
        used = static_cast<std::size_t>(outAt - out.data());
        if (result != static_cast<std::size_t>(-1)) {
            if (flushing) break;
            flushing = true;
            continue;
        }
        // A full output buffer is the one recoverable failure. Others, such as an invalid sequence
        // or a character cut off at the end of the text, end the conversion, and the bytes
        // consumed so far give the reported position.
        if (reason != E2BIG)
            throw LEncodingException(std::string("text is not valid ") + from + " (at byte " +
                                     std::to_string(text.size() - inLeft) + ")");
        // Writing 100 ASCII characters as UTF-32LE needs 400 bytes: the first 216 hold 54
        // characters, then the buffer doubles to 432 and the other 46 follow from offset 216.
        out.resize(out.size() * 2);
    }
    out.resize(used);
    return out;
}

// No encoding means UTF-8. The length test turns the prefix comparison into a whole-name
// comparison that ignores letter case: "utf-8" and "UTF8" match, "UTF-8X" does not.
bool IsUtf8Name(const char* encoding) {
    if (encoding == nullptr) return true;
    const std::string_view name(encoding);
    return (name.size() == 5 && LTool_Path::StartsWith_S(name, "UTF-8")) ||
           (name.size() == 4 && LTool_Path::StartsWith_S(name, "UTF8"));
}

// Pairs an iconv encoding name with the bytes that announce it. The UTF-32 marks contain zero
// bytes, so their views are given an explicit length; without it the view would end at the first
// zero.
struct ByteOrderMark {
    const char* encoding;
    std::string_view bytes;
};

// UTF-32 LE before UTF-16 LE: its mark starts with the same two bytes.
constexpr ByteOrderMark kMarks[] = {
    {"UTF-8", kUtf8Mark},
    {"UTF-32LE", std::string_view("\xFF\xFE\x00\x00", 4)},
    {"UTF-32BE", std::string_view("\x00\x00\xFE\xFF", 4)},
    {"UTF-16LE", "\xFF\xFE"},
    {"UTF-16BE", "\xFE\xFF"},
};

}  // namespace

void LTool_File::GetAllFiles(const std::string& filePath, std::vector<std::string>& files,
                             const Extensions& extension) {
    Collect(filePath, files, extension, true);
}

void LTool_File::GetAllFiles(const std::string& filePath, std::vector<LFileInfo>& files,
                             const Extensions& extension) {
    Collect(filePath, files, extension, true);
}

void LTool_File::GetAllFilesExcept(const std::string& filePath, std::vector<std::string>& files,
                                   const Extensions& exceptExtension) {
    Collect(filePath, files, exceptExtension, false);
}

void LTool_File::GetAllFilesExcept(const std::string& filePath, std::vector<LFileInfo>& files,
                                   const Extensions& exceptExtension) {
    Collect(filePath, files, exceptExtension, false);
}

// A plain suffix comparison that does not look for a dot: "json" matches "a.json" but also
// "a.myjson", while ".json" matches only the first. An empty list matches nothing here; the
// callers treat that case as "no filter" themselves.
bool LTool_File::IsExtension(std::string_view filsPath, const Extensions& extensions) noexcept {
    for (const std::string& extension : extensions)
        if (LTool_Path::EndsWith_S(filsPath, extension)) return true;
    return false;
}

void LTool_File::CopyFile(const std::string& srcPath, const std::string& destFilePath,
                          bool destisFolder) {
    // Exists is false for directories too, so passing a directory as the source also ends here
    // with the warning.
    if (!Exists(srcPath)) {
        engine::Log::warning("file not found {0}", srcPath);
        return;
    }
    const std::string fileName = fs::path(srcPath).filename().string();
    std::string dest = destFilePath;
    if (LTool_Path::IsDirPath(dest)) dest += fileName;
    if (destisFolder) dest = LTool_Path::CombinePath(dest, fileName);
    CopyOverwriting(srcPath, dest);
}

void LTool_File::CopyAllFiles(const std::string& srcPath, const std::string& destPath,
                              bool isChildDir, const Extensions& extension) {
    // The trailing slash has to go before filename() and ParentText are applied, and the path has
    // to be absolute so that it matches the start of the paths the walk delivers.
    const std::string source = AbsoluteText(WithoutTrailingSlash(srcPath));
    std::string rootText = source;
    if (isChildDir) {
        // The directory the copy goes into is the one emptied, whatever dots its name holds.
        LTool_Directory::DeleteDirectory(
            LTool_Path::CombinePath(destPath, fs::path(source).filename().string()), true);
        // Cutting at the parent instead of the source keeps the source directory's own name in
        // every destination path.
        rootText = ParentText(source);
    }
    if (!IsDirectory(source)) return;
    CopyTree(source, rootText, destPath, [&](const std::string& path) {
        return extension.empty() || IsExtension(path, extension);
    });
}

void LTool_File::CopyAllFilesExcept(const std::string& srcPath, const std::string& destPath,
                                    const Extensions& exceptExtension) {
    // Tested before the deletion below, so a missing source leaves an earlier copy in the
    // destination untouched.
    if (!IsDirectory(srcPath)) return;
    const std::string source = AbsoluteText(WithoutTrailingSlash(srcPath));
    std::string rootText = source;
    std::string dest = destPath;
    // The trailing slash selects the mode. From /data/src, "out/" empties out/src and a.txt lands
    // in out/src/a.txt; "out" deletes nothing and a.txt lands in out/a.txt.
    if (LTool_Path::IsDirPath(dest)) {
        LTool_Directory::DeleteDirectory(dest + fs::path(source).filename().string(), true);
        rootText = ParentText(source);
        // The rest of each path starts with '/', so the slash of `dest` is dropped to avoid a
        // doubled one.
        dest.pop_back();
    }
    CopyTree(source, rootText, dest, [&](const std::string& path) {
        return exceptExtension.empty() || !IsExtension(path, exceptExtension);
    });
}

bool LTool_File::CreateFile(const std::string& destPath, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        engine::Log::error("bytes Error {0}", destPath);
        return false;
    }
    CreateFilePath(destPath);
    WriteAtomically(destPath,
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return true;
}

// A null pointer becomes an empty span, so it takes the same path as an empty array: the error is
// logged and false is returned.
bool LTool_File::CreateFile(const std::string& destPath, const Bytes* bytes) {
    return CreateFile(destPath, bytes != nullptr ? std::span<const std::uint8_t>(*bytes)
                                                 : std::span<const std::uint8_t>{});
}

void LTool_File::DeleteFile(const std::string& filePath) {
    // Exists is false for a directory, so this never removes one, not even an empty one.
    if (!Exists(filePath)) return;
    std::error_code ec;
    fs::remove(filePath, ec);
    if (ec) throw LIOException("cannot delete " + filePath, filePath, ec);
}

void LTool_File::RenameFile(const std::string& srcFilePath, const std::string& destFilePath) {
    if (!Exists(srcFilePath)) {
        engine::Log::warning("srcFile not found {0}", srcFilePath);
        return;
    }
    // rename() replaces an existing destination in one step, so it is never missing in between.
    std::error_code ec;
    // Works only within one file system. Between two, rename reports cross_device_link and the
    // move is done as a copy followed by a delete.
    fs::rename(srcFilePath, destFilePath, ec);
    if (ec == std::errc::cross_device_link) {
        // A failed copy throws here, before the source is removed, so the source survives. If only
        // the removal fails, both files exist and the exception below reports it.
        CopyOverwriting(srcFilePath, destFilePath);
        ec.clear();
        fs::remove(srcFilePath, ec);
    }
    if (ec)
        throw LIOException("cannot move " + srcFilePath + " to " + destFilePath, destFilePath, ec);
}

void LTool_File::CreateFilePath(const std::string& filePath) {
    // A shortcut: when the file exists, its directory does too. A bare name such as "a.txt" has an
    // empty parent and needs no directory either.
    if (Exists(filePath)) return;
    const fs::path directory = fs::path(filePath).parent_path();
    if (directory.empty() || IsDirectory(directory)) return;
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec)
        throw LIOException("cannot create directory " + directory.generic_string(),
                           directory.generic_string(), ec);
}

// Links are followed, so a link to a file counts as that file and a link to a directory does not.
// A path that cannot be queried is reported as not existing, without an exception.
bool LTool_File::Exists(const std::string& filePath) {
    std::error_code ec;
    const auto status = fs::status(filePath, ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

LTool_File::Bytes LTool_File::ReadFileBytes(const LFileInfo& file) {
    const std::string bytes = ReadWhole(file.Path());
    return Bytes(bytes.begin(), bytes.end());
}

std::optional<LTool_File::Bytes> LTool_File::ReadFileBytes(const std::string& filePath) {
    try {
        // The explicit LFileInfo selects the throwing overload; passing the string itself would
        // call this same function again without end.
        return ReadFileBytes(LFileInfo(filePath));
    } catch (const std::exception& e) {
        engine::Log::error("ReadFileBytes Exception: {0}", e.what());
        return std::nullopt;
    }
}

std::unique_ptr<std::ifstream> LTool_File::GetFileStream(const std::string& filePath) {
    if (!Exists(filePath)) return nullptr;
    auto stream = std::make_unique<std::ifstream>(filePath, std::ios::binary);
    if (!*stream) throw LIOException("cannot open " + filePath, filePath, LastError());
    return stream;
}

// Writes straight into the destination, unlike CreateFile: the old content is gone as soon as the
// file opens, so a failure part way leaves an incomplete file.
void LTool_File::WriteFileBytes(const LFileInfo& file, std::span<const std::uint8_t> bytes) {
    std::ofstream out(file.Path(), std::ios::binary | std::ios::trunc);
    if (!out) throw LIOException("cannot open " + file.FullName(), file.FullName(), LastError());
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closed explicitly before the last check, because buffered bytes may reach the file only now.
    // The destructor would also close it, but would swallow the failure.
    out.close();
    if (!out) throw LIOException("cannot write " + file.FullName(), file.FullName(), LastError());
}

std::string LTool_File::ReadAllText(const std::string& path, const char* encoding) {
    if (!Exists(path)) return {};
    const std::string bytes = ReadWhole(path);
    std::string_view body = bytes;
    // The caller's encoding is only the fallback; a mark found below replaces it. The bytes FF FE
    // 41 00 are therefore read as UTF-16LE and give "A" even when "GBK" was passed.
    const char* from = encoding;
    for (const ByteOrderMark& mark : kMarks) {
        if (body.starts_with(mark.bytes)) {
            body.remove_prefix(mark.bytes.size());
            from = mark.encoding;
            break;
        }
    }
    // UTF-8 content is returned as it stands, without a check that it is valid; other encodings go
    // through Convert, which throws on invalid input.
    if (IsUtf8Name(from)) return std::string(body);
    return Convert(body, from, "UTF-8");
}

void LTool_File::WriteAllText(const std::string& path, std::string_view contents,
                              const char* encoding, const engine::AtomicWriteOptions& options) {
    std::string bytes;
    if (IsUtf8Name(encoding)) {
        bytes.reserve(kUtf8Mark.size() + contents.size());
        bytes.append(kUtf8Mark).append(contents);
    } else {
        // The conversion finishes before the file system is touched, so a text or encoding name
        // that iconv rejects leaves an existing file as it was.
        bytes = Convert(contents, "UTF-8", encoding);
    }
    CreateFilePath(path);
    WriteAtomically(path, bytes, options);
}

void LTool_File::ConvertEncoding(const std::string& sourceFile, const char* targetEncoding,
                                 const std::string& destFile) {
    if (!Exists(sourceFile)) return;
    // The source is read completely before anything is written, which is what allows the result to
    // replace it. ReadAllText has also dropped any mark, so a UTF-8 target ends up with exactly
    // the one WriteAllText adds.
    const std::string text = ReadAllText(sourceFile);
    WriteAllText(destFile.empty() ? sourceFile : destFile, text, targetEncoding);
}

std::string LTool_File::GetFileMD5(const std::string& filePath) {
    // Every failure, including the exception thrown just below, is logged and becomes the empty
    // text. Callers should test for that before comparing digests, since two unreadable files
    // would otherwise compare as equal.
    try {
        std::ifstream in(filePath, std::ios::binary);
        if (!in) throw LFileNotFoundException("cannot open " + filePath, filePath, LastError());
        return LTool::FileStreamToMD5Hash32(in);
    } catch (...) {
        engine::Log::error("read md5 file error : {0} e: {1}", filePath,
                           engine::describeException(std::current_exception()).fullText());
        return {};
    }
}

}  // namespace lframe
