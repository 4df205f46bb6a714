// libzip behind the engine's zip writer and reader.
#include "engine/data/ZipArchive.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "engine/data/detail/ParallelDeflate.h"
#include "engine/data/detail/ZipLayout.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {

// Copies the text, because the pointer from zip_strerror belongs to the archive and dies with it.
// Call this before the archive is closed or discarded, as close() does on failure.
std::string archiveError(zip_t* archive) {
    return zip_strerror(archive);
}

// The end-of-central-directory record alone: signature, then zero counts, sizes and offsets.
constexpr char kEmptyArchive[22] = {'P', 'K', '\x05', '\x06'};

// When zip_open fails there is no archive to ask for a message, only a code. The text is copied
// before zip_error_fini, which frees what the error object holds.
std::string openError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

/// Feeds one file to libzip when the archive is written, opened only while libzip reads it, so
/// that an archive of thousands of files never holds more than one of them open.
class FileSource {
public:
    // A buffer size of 0 becomes 4096, since a read of zero bytes would look like the end of the
    // file to libzip. The size is looked up without throwing: a missing file is reported later,
    // when libzip opens the source.
    FileSource(std::filesystem::path path, std::time_t modified, std::size_t bufferSize)
        : path_(std::move(path)),
          modified_(modified),
          bufferSize_(bufferSize == 0 ? 4096 : bufferSize) {
        zip_error_init(&error_);
        std::error_code ec;
        size_ = std::filesystem::file_size(path_, ec);
        sizeKnown_ = !ec;
    }
    ~FileSource() { zip_error_fini(&error_); }

    // libzip drives the source through this one function, and the meaning of the return value
    // depends on the command: a byte count for READ, 0 for plain success, -1 for failure. After
    // -1, libzip fetches the reason from error_ through ZIP_SOURCE_ERROR, so each failing branch
    // sets it first.
    static zip_int64_t callback(void* user, void* data, zip_uint64_t length,
                                zip_source_cmd_t command) {
        auto* self = static_cast<FileSource*>(user);
        switch (command) {
            case ZIP_SOURCE_OPEN:
                self->in_.open(self->path_, std::ios::binary);
                if (!self->in_) {
                    zip_error_set(&self->error_, ZIP_ER_OPEN, errno);
                    return -1;
                }
                return 0;
            case ZIP_SOURCE_READ: {
                // Never more than one buffer per read, whatever libzip asks for.
                auto want =
                    static_cast<std::streamsize>(std::min<zip_uint64_t>(length, self->bufferSize_));
                self->in_.read(static_cast<char*>(data), want);
                // Only bad() counts as a failure. A short read at the end of the file sets the eof
                // and fail bits too, and that is normal: with a 4096-byte buffer and requests at
                // least as large, a 10000-byte file gives 4096, 4096, 1808 and then 0, which ends
                // the entry.
                if (self->in_.bad()) {
                    zip_error_set(&self->error_, ZIP_ER_READ, errno);
                    return -1;
                }
                return self->in_.gcount();
            }
            case ZIP_SOURCE_CLOSE: self->in_.close(); return 0;
            case ZIP_SOURCE_STAT: {
                auto* st = static_cast<zip_stat_t*>(data);
                zip_stat_init(st);
                st->mtime = self->modified_;
                st->valid |= ZIP_STAT_MTIME;
                // libzip looks only at fields flagged in `valid`, so an unknown size is left
                // unflagged rather than passed off as 0.
                if (self->sizeKnown_) {
                    st->size = self->size_;
                    st->valid |= ZIP_STAT_SIZE;
                }
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_ERROR: return zip_error_to_data(&self->error_, data, length);
            // The object must have been made with new, and nothing else may own it by now; that is
            // why the adding methods release their unique_ptr once the source exists.
            case ZIP_SOURCE_FREE: delete self; return 0;
            case ZIP_SOURCE_SUPPORTS:
                // The list has to end in -1. Seeking is not offered, so libzip reads the source
                // from front to back.
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                      ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                      ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
            default: zip_error_set(&self->error_, ZIP_ER_OPNOTSUPP, 0); return -1;
        }
    }

private:
    std::filesystem::path path_;
    std::time_t modified_;
    std::size_t bufferSize_;
    std::uint64_t size_ = 0;
    bool sizeKnown_ = false;
    std::ifstream in_;
    zip_error_t error_;
};

/// Hands libzip one entry that a thread of the writer has deflated already: libzip copies the raw
/// deflate stream into the archive as it is, without compressing it again.
class DeflatedSource {
public:
    // Takes only a job number; the result is asked for when libzip calls back, so creating a
    // source does not wait for any deflating.
    DeflatedSource(std::shared_ptr<detail::ParallelDeflate> deflate, std::size_t job,
                   std::time_t modified)
        : deflate_(std::move(deflate)), job_(job), modified_(modified) {
        zip_error_init(&error_);
    }
    ~DeflatedSource() { zip_error_fini(&error_); }

    static zip_int64_t callback(void* user, void* data, zip_uint64_t length,
                                zip_source_cmd_t command) {
        auto* self = static_cast<DeflatedSource*>(user);
        switch (command) {
            // Starts from the first byte again, and makes a failed job surface here, before libzip
            // reads anything.
            case ZIP_SOURCE_OPEN: self->at_ = 0; return self->result() != nullptr ? 0 : -1;
            case ZIP_SOURCE_READ: {
                const auto* job = self->result();
                if (job == nullptr) return -1;
                // at_ never passes compressedSize, so the subtraction cannot wrap. With 10000
                // compressed bytes and requests of 8192, the reads give 8192, 1808 and then 0 for
                // the end.
                const auto n = std::min<zip_uint64_t>(length, job->compressedSize - self->at_);
                std::memcpy(data, job->compressed.data() + self->at_, n);
                self->at_ += n;
                return static_cast<zip_int64_t>(n);
            }
            case ZIP_SOURCE_CLOSE: self->deflate_->release(self->job_); return 0;
            case ZIP_SOURCE_STAT: {
                const auto* job = self->result();
                if (job == nullptr) return -1;
                auto* st = static_cast<zip_stat_t*>(data);
                zip_stat_init(st);
                st->mtime = self->modified_;
                st->size = job->size;
                st->crc = job->crc;
                // Announcing deflate here, together with the size and CRC of the plain content, is
                // what makes libzip take the bytes as already compressed. It has to match the
                // method setEntryOptions gives the entry; otherwise libzip would convert the data.
                st->comp_method = ZIP_CM_DEFLATE;
                st->valid |= ZIP_STAT_MTIME | ZIP_STAT_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
                st->comp_size = job->compressedSize;
                st->valid |= ZIP_STAT_COMP_SIZE;
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_ERROR: return zip_error_to_data(&self->error_, data, length);
            case ZIP_SOURCE_FREE: delete self; return 0;
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                      ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                      ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
            default: zip_error_set(&self->error_, ZIP_ER_OPNOTSUPP, 0); return -1;
        }
    }

private:
    // The deflated entry, or null (with the error set) when reading or deflating it failed.
    const detail::DeflateJob* result() {
        // An empty error string is the mark of success. On failure the job's errorCode becomes the
        // system error inside libzip's own, so the message from close() can name the cause.
        const auto& job = deflate_->wait(job_);
        if (job.error.empty()) return &job;
        zip_error_set(&error_, ZIP_ER_READ, job.errorCode);
        return nullptr;
    }

    // Shared, so the jobs stay alive as long as any source libzip still holds, whatever order the
    // writer's members are destroyed in.
    std::shared_ptr<detail::ParallelDeflate> deflate_;
    std::size_t job_;
    std::time_t modified_;
    // Offset of the next compressed byte to hand out, between 0 and compressedSize.
    zip_uint64_t at_ = 0;
    zip_error_t error_;
};

}  // namespace

// zip_discard drops all pending changes without writing, which is what lets an abandoned writer
// leave the earlier file alone. A successful close() must therefore release the pointer instead of
// letting this run.
void ZipWriter::ArchiveCloser::operator()(zip* archive) const noexcept {
    zip_discard(archive);
}
void ZipReader::ArchiveCloser::operator()(zip* archive) const noexcept {
    zip_discard(archive);
}
void ZipEntryReader::FileCloser::operator()(zip_file* file) const noexcept {
    zip_fclose(file);
}

// ZIP_TRUNCATE makes libzip start with no entries even if the file exists; the file itself is not
// replaced until zip_close.
ZipWriter::ZipWriter(const std::filesystem::path& path)
    : deflate_(std::make_shared<detail::ParallelDeflate>()), path_(path) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr)
        throw ZipError("Cannot create " + path.generic_string() + ": " + openError(code));
    archive_.reset(archive);
}

ZipWriter::~ZipWriter() = default;

// Reads the message from archive_, so it may be called only while the archive is still held.
void ZipWriter::fail(const std::string& what) {
    throw ZipError(what + " in " + path_.generic_string() + ": " + archiveError(archive_.get()));
}

// The index is one libzip has just returned and the caller has checked, so it is not negative and
// the cast keeps its value. Levels are clamped rather than refused: -3 stores the entry, 12
// deflates at 9.
void ZipWriter::setEntryOptions(std::int64_t index, std::time_t modified, int level) {
    auto i = static_cast<zip_uint64_t>(index);
    if (level <= 0) {
        if (zip_set_file_compression(archive_.get(), i, ZIP_CM_STORE, 0) != 0)
            fail("Cannot set compression");
    } else {
        auto flags = static_cast<zip_uint32_t>(level > 9 ? 9 : level);
        if (zip_set_file_compression(archive_.get(), i, ZIP_CM_DEFLATE, flags) != 0)
            fail("Cannot set compression");
    }
    if (zip_file_set_mtime(archive_.get(), i, modified, 0) != 0) fail("Cannot set the entry time");
}

// Queues the job and gives libzip a source that refers to it by number. Ownership moves in steps:
// the unique_ptr frees the state if no source can be made, then the source owns the state, and
// once zip_file_add succeeds the archive owns the source.
void ZipWriter::addDeflated(const std::string& entry, detail::DeflateJob job, std::time_t modified,
                            int level) {
    const std::size_t index = deflate_->add(std::move(job));
    auto state = std::make_unique<DeflatedSource>(deflate_, index, modified);
    zip_source_t* src = zip_source_function(archive_.get(), &DeflatedSource::callback, state.get());
    if (src == nullptr) fail("Cannot add " + entry);
    (void)state.release();  // libzip frees it through ZIP_SOURCE_FREE
    // With ZIP_FL_OVERWRITE, a name added twice replaces the earlier entry's content and returns
    // that entry's index instead of failing.
    zip_int64_t added =
        zip_file_add(archive_.get(), entry.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (added < 0) {
        // zip_file_add takes the source only when it succeeds. Freeing it here also deletes the
        // state, through ZIP_SOURCE_FREE.
        zip_source_free(src);
        fail("Cannot add " + entry);
    }
    setEntryOptions(added, modified, level);
}

void ZipWriter::addFile(std::string_view name, const std::filesystem::path& source,
                        std::time_t modified, int level, std::size_t bufferSize) {
    // archive_ is null once close() has run, whether it succeeded or threw.
    if (!archive_) throw ZipError("Archive already closed: " + path_.generic_string());
    std::string entry(name);
    std::error_code ec;
    const auto size = std::filesystem::file_size(source, ec);
    // Stored entries, files above the job limit and files whose size cannot be read go through
    // FileSource instead. In the last case nothing is thrown here; the failure comes out of
    // close().
    if (level > 0 && !ec && size <= detail::ParallelDeflate::kLargestJob) {
        addDeflated(entry, {.path = source, .level = std::min(level, 9), .expectedSize = size},
                    modified, level);
        return;
    }
    auto state = std::make_unique<FileSource>(source, modified, bufferSize);
    zip_source_t* src = zip_source_function(archive_.get(), &FileSource::callback, state.get());
    if (src == nullptr) fail("Cannot add " + entry);
    // From here libzip owns the state and frees it through ZIP_SOURCE_FREE.
    (void)state.release();
    zip_int64_t index =
        zip_file_add(archive_.get(), entry.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(src);
        fail("Cannot add " + entry);
    }
    setEntryOptions(index, modified, level);
}

void ZipWriter::addBytes(std::string_view name, std::string_view content, std::time_t modified,
                         int level) {
    if (!archive_) throw ZipError("Archive already closed: " + path_.generic_string());
    std::string entry(name);
    // The job gets its own copy of the content, since the view may be gone by the time close()
    // deflates it.
    if (level > 0 && content.size() <= detail::ParallelDeflate::kLargestJob) {
        addDeflated(entry,
                    {.content = std::string(content),
                     .level = std::min(level, 9),
                     .expectedSize = content.size()},
                    modified, level);
        return;
    }
    // Reached for stored or very large content. Empty content stays a null pointer with length 0,
    // which libzip accepts. Otherwise the copy must come from malloc, because the final 1 passed
    // to zip_source_buffer tells libzip to release it with free().
    void* copy = nullptr;
    if (!content.empty()) {
        copy = std::malloc(content.size());
        if (copy == nullptr) throw ZipError("Out of memory adding " + entry);
        std::memcpy(copy, content.data(), content.size());
    }
    zip_source_t* src = zip_source_buffer(archive_.get(), copy, content.size(), 1);
    if (src == nullptr) {
        // No source was made, so the copy is still ours. Further down, zip_source_free releases
        // the copy along with the source.
        std::free(copy);
        fail("Cannot add " + entry);
    }
    zip_int64_t index =
        zip_file_add(archive_.get(), entry.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(src);
        fail("Cannot add " + entry);
    }
    setEntryOptions(index, modified, level);
}

void ZipWriter::addDirectory(std::string_view name, std::time_t modified) {
    if (!archive_) throw ZipError("Archive already closed: " + path_.generic_string());
    std::string entry(name);
    // libzip appends the closing '/' if the name lacks one. No overwrite flag is given, so a
    // directory already in the archive is an error, unlike a repeated file.
    zip_int64_t index = zip_dir_add(archive_.get(), entry.c_str(), ZIP_FL_ENC_UTF_8);
    if (index < 0) fail("Cannot add " + entry);
    if (zip_file_set_mtime(archive_.get(), static_cast<zip_uint64_t>(index), modified, 0) != 0)
        fail("Cannot set the entry time");
}

// The adding methods only register sources; the reading, deflating and writing happen here. Each
// path that gets past the first check leaves archive_ empty, so a second call returns at once and
// later additions throw.
void ZipWriter::close(const std::function<void(double)>& progress) {
    if (!archive_) return;
    if (zip_get_num_entries(archive_.get(), 0) == 0) {
        // libzip writes nothing for an archive without entries (and removes the file it was
        // opened on); an empty tree still packs to a valid, empty archive.
        archive_.reset();
        // The length is passed explicitly because the record is full of zero bytes: a view built
        // from the pointer alone would stop after 4 of the 22.
        if (auto written =
                writeFileAtomically(path_, std::string_view(kEmptyArchive, sizeof kEmptyArchive));
            !written)
            throw ZipError("Cannot write " + path_.generic_string() + ": " + written.error());
        return;
    }
    // Has to come before zip_close, whose source callbacks wait for the results of these jobs.
    deflate_->start();
    // libzip takes a plain function and a void pointer, so the lambda captures nothing and finds
    // `progress` through that pointer. The reference stays valid because libzip calls it only
    // inside zip_close below.
    if (progress)
        zip_register_progress_callback_with_state(
            archive_.get(), 0.001,
            [](zip_t*, double done, void* report) {
                (*static_cast<const std::function<void(double)>*>(report))(done);
            },
            nullptr, const_cast<std::function<void(double)>*>(&progress));
    if (zip_close(archive_.get()) != 0) {
        // A failed zip_close leaves the archive open, so the message can still be read, but it
        // must be copied before the reset frees it.
        std::string text = archiveError(archive_.get());
        archive_.reset();  // discards
        throw ZipError("Cannot write " + path_.generic_string() + ": " + text);
    }
    (void)archive_.release();  // zip_close freed it
}

// Counts down from the declared size and checks both sides of it. An entry of 5000 bytes read with
// a 4096-byte buffer gives 4096, then 904, then a probe that finds the end and returns 0. A
// capacity of 0 also returns 0, so callers must not take that for the end.
std::size_t ZipEntryReader::read(void* buffer, std::size_t capacity) {
    if (!file_ || capacity == 0) return 0;
    if (left_ == 0) {
        // The declared size is all an entry may give: one byte more means a lying header.
        char probe = 0;
        // Asking for one more byte also lets libzip reach the end of the data, where it compares
        // the checksum. An entry is therefore fully verified only once read() has returned 0.
        const zip_int64_t more = zip_fread(file_.get(), &probe, 1);
        if (more < 0)
            throw ZipError("Cannot read entry " + name_ + ": " + zip_file_strerror(file_.get()));
        if (more > 0)
            throw ZipError("Entry " + name_ + " holds more than the " + std::to_string(declared_) +
                           " bytes its header declares");
        // Later calls stop at the null check on top and keep returning 0.
        file_.reset();
        return 0;
    }
    // Capping at left_ keeps surplus content out of the caller's buffer, and keeps the subtraction
    // below from wrapping.
    const auto want = static_cast<zip_uint64_t>(std::min<std::uint64_t>(capacity, left_));
    const zip_int64_t n = zip_fread(file_.get(), buffer, want);
    if (n < 0) throw ZipError("Cannot read entry " + name_ + ": " + zip_file_strerror(file_.get()));
    if (n == 0)
        throw ZipError("Entry " + name_ + " ends before the " + std::to_string(declared_) +
                       " bytes its header declares");
    left_ -= static_cast<std::uint64_t>(n);
    return static_cast<std::size_t>(n);
}

ZipReader::Mapping::~Mapping() {
    if (data != nullptr) ::munmap(data, size);
}

void ZipReader::Mapping::release(std::uint64_t begin, std::uint64_t end) const noexcept {
    // A read fault maps the aligned 64 KiB around it (the kernel's fault-around), so the range
    // widens to that alignment: what a reader brought in beside its own bytes goes with them.
    constexpr std::uint64_t kFaultAround = 64 << 10;
    // Rounding down also gives madvise the page-aligned start it demands. Releasing bytes 70000 to
    // 130000 becomes 65536 to 131072.
    begin -= begin % kFaultAround;
    // The outer remainder leaves an end that is already aligned where it is, instead of adding
    // another 64 KiB. The result is then cut to the file's size.
    end = std::min<std::uint64_t>(size, end + (kFaultAround - end % kFaultAround) % kFaultAround);
    if (data == nullptr || begin >= end) return;
    ::madvise(static_cast<char*>(data) + begin, static_cast<std::size_t>(end - begin),
              MADV_DONTNEED);
}

// Entries need not lie in the file in index order, so the range is the lowest start and highest
// end among them: extents 500-900 and 0-500 release 0-900. An `end` past the last entry is
// clamped, and an empty range does nothing.
void ZipReader::releaseEntries(std::size_t first, std::size_t end) const noexcept {
    const auto& extents = mapping_->extents;
    end = std::min(end, extents.size());
    if (first >= end) return;
    std::uint64_t from = extents[first].first;
    std::uint64_t to = extents[first].second;
    for (std::size_t i = first + 1; i < end; ++i) {
        from = std::min(from, extents[i].first);
        to = std::max(to, extents[i].second);
    }
    mapping_->release(from, to);
}

ZipReader::ZipReader(const std::filesystem::path& path) : path_(path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ZipError("Cannot open " + path.generic_string() + ": " + std::strerror(errno));
    struct stat st {};
    // An empty file is turned away here because mmap refuses a length of zero. Directories, pipes
    // and devices are refused as well.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
        ::close(fd);
        throw ZipError("Cannot open " + path.generic_string() + ": not a zip archive");
    }
    void* data =
        ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // Saved at once, since close() may change errno. The mapping stays valid after the descriptor
    // is closed.
    const int mapError = errno;
    ::close(fd);
    if (data == MAP_FAILED)
        throw ZipError("Cannot open " + path.generic_string() + ": " + std::strerror(mapError));
    // From here the Mapping owns the memory, so an exception from the layout check or from libzip
    // unmaps it.
    auto mapping = std::make_shared<Mapping>();
    mapping->data = data;
    mapping->size = static_cast<std::size_t>(st.st_size);

    // The walk touches every local header: what lies before the one just read goes at once, or
    // the kernel's read-around would bring in the whole archive.
    std::uint64_t letGo = 0;
    // The layout is checked before libzip sees the file.
    auto layout = detail::checkZipLayout(static_cast<const std::uint8_t*>(data), mapping->size,
                                         path, [&](std::uint64_t header) {
                                             // Headers may be reported out of file order, and only
                                             // a new furthest offset releases anything. For 0,
                                             // 300000, 200000, 900000 the calls are 0-300000 and
                                             // 300000-900000.
                                             if (header <= letGo) return;
                                             mapping->release(letGo, header);
                                             letGo = header;
                                         });
    mapping->extents.reserve(layout.size());
    // Filled in before the mapping is stored as const: readers made by reopen() share this list
    // across threads and rely on it not changing.
    for (const auto& extent : layout) mapping->extents.emplace_back(extent.begin, extent.end);
    mapping_ = std::move(mapping);
    openArchive();
    for (std::size_t i = 0, n = entryCount(); i < n; ++i) totalSize_ += entrySize(i);
    // Every local header and the central directory were read; the entries are read later.
    mapping_->release(0, mapping_->size);
}

// Used by reopen(): the layout check and the size sum are taken over from the first reader, and
// only the libzip handle is new.
ZipReader::ZipReader(std::shared_ptr<const Mapping> mapping, std::filesystem::path path,
                     std::uint64_t totalSize)
    : mapping_(std::move(mapping)), path_(std::move(path)), totalSize_(totalSize) {
    openArchive();
}

void ZipReader::openArchive() {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which belongs to the mapping. libzip reads
    // straight from it, so mapping_ must be set before this call and outlive the archive.
    zip_source_t* source = zip_source_buffer_create(mapping_->data, mapping_->size, 0, &error);
    zip_t* archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (archive == nullptr) {
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        // zip_open_from_source takes over the source only on success, so after a failure it is
        // still ours to free.
        if (source != nullptr) zip_source_free(source);
        throw ZipError("Cannot open " + path_.generic_string() + ": " + text);
    }
    zip_error_fini(&error);
    archive_.reset(archive);
}

// Each reader gets a libzip handle of its own, because a handle keeps state that threads cannot
// share; the mapped bytes are shared. Plain new is used since make_unique cannot reach the private
// constructor.
std::unique_ptr<ZipReader> ZipReader::reopen() const {
    return std::unique_ptr<ZipReader>(new ZipReader(mapping_, path_, totalSize_));
}

ZipReader::~ZipReader() {
    archive_.reset();  // before the mapping it reads from can go
}

std::size_t ZipReader::entryCount() const {
    auto n = zip_get_num_entries(archive_.get(), 0);
    return n < 0 ? 0 : static_cast<std::size_t>(n);
}

std::string ZipReader::entryName(std::size_t index) const {
    // ZIP_FL_ENC_RAW returns the stored bytes with no character set conversion. The pointer
    // belongs to the archive, hence the copy on return.
    const char* name = zip_get_name(archive_.get(), index, ZIP_FL_ENC_RAW);
    if (name == nullptr)
        throw ZipError("Cannot read entry " + std::to_string(index) + " of " +
                       path_.generic_string() + ": " + archiveError(archive_.get()));
    return name;
}

// Returns 0 when the size is unavailable, not an error. An entry opened with such a size may yield
// no bytes: ZipEntryReader::read throws if its probe finds content.
std::uint64_t ZipReader::entrySize(std::size_t index) const {
    zip_stat_t st;
    if (zip_stat_index(archive_.get(), index, ZIP_FL_ENC_RAW, &st) != 0 ||
        (st.valid & ZIP_STAT_SIZE) == 0)
        return 0;
    return st.size;
}

bool ZipReader::isDirectory(std::size_t index) const {
    auto name = entryName(index);
    // The empty check comes first because back() on an empty string is undefined.
    return !name.empty() && name.back() == '/';
}

ZipEntryReader ZipReader::openEntry(std::size_t index) {
    // Fetched first so that a bad index throws here and the name is at hand for the error message.
    auto name = entryName(index);
    zip_file_t* file = zip_fopen_index(archive_.get(), index, 0);
    if (file == nullptr)
        throw ZipError("Cannot open entry " + name + " of " + path_.generic_string() + ": " +
                       archiveError(archive_.get()));
    // The entry reader takes ownership of `file` and gets the declared size as its limit for
    // read().
    return ZipEntryReader(file, std::move(name), entrySize(index));
}

}  // namespace engine
