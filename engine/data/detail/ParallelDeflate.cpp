// The deflating threads of the zip writer.
#include "engine/data/detail/ParallelDeflate.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>

namespace engine::detail {
namespace {

constexpr std::size_t kProbe = std::size_t{16} << 10;

// Bytes that carry close to 8 bits of information each (compressed or encrypted data: packed
// textures, audio, other archives) do not deflate; searching them for matches costs the most
// time of all. A byte histogram tells them apart at a fraction of that cost.
bool looksIncompressible(std::string_view piece) {
    if (piece.size() < 4096) return false;
    std::uint32_t counts[256] = {};
    for (unsigned char c : piece) ++counts[c];
    double bits = 0;
    const double total = static_cast<double>(piece.size());
    for (std::uint32_t count : counts) {
        if (count == 0) continue;
        const double p = count / total;
        bits -= p * std::log2(p);
    }
    return bits >= 7.9;
}

// The most a raw deflate stream of `size` bytes takes: zlib's bound for deflated blocks is
// below this, and so is a stored block's header for every 16 KiB piece kept as it is.
std::uint64_t outputBound(std::uint64_t size) {
    return size + (size >> 8) + 4096;
}

constexpr std::size_t kReadBuffer = std::size_t{256} << 10;

/// Raw deflate streams written into buffers that grow when they must, one job after the
/// other on one thread: the compressor's state (some 270 KiB) is made once per thread and reset
/// between jobs, not made and freed for every entry. Each piece of kProbe bytes is deflated at
/// the job's level, or kept in stored blocks (level 0) when it looks incompressible.
class StreamDeflater {
public:
    StreamDeflater() {
        made_ = deflateInit2(&z_, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~StreamDeflater() {
        if (made_) deflateEnd(&z_);
    }
    StreamDeflater(const StreamDeflater&) = delete;
    StreamDeflater& operator=(const StreamDeflater&) = delete;

    /// Starts a stream into `out`, sized for `expectedSize` bytes of input. Throws
    /// std::bad_alloc.
    void begin(int level, std::uint64_t expectedSize, OutputBuffer& out) {
        out = OutputBuffer(static_cast<std::size_t>(outputBound(expectedSize)));
        out_ = &out;
        level_ = current_ = level;
        // Right after a reset no input is pending, so a new level takes effect at once.
        ok_ = made_ && deflateReset(&z_) == Z_OK &&
              deflateParams(&z_, level, Z_DEFAULT_STRATEGY) == Z_OK;
        z_.next_out = out.data();
        z_.avail_out = static_cast<uInt>(out.capacity());
    }

    bool feed(std::string_view bytes) {
        for (std::size_t at = 0; ok_ && at < bytes.size(); at += kProbe) {
            const std::string_view piece = bytes.substr(at, kProbe);
            const int wanted = looksIncompressible(piece) ? 0 : level_;
            if (wanted != current_) {
                makeRoom();
                int result = Z_OK;
                // Changing the level flushes the block so far, which may want more room.
                while ((result = deflateParams(&z_, wanted, Z_DEFAULT_STRATEGY)) == Z_BUF_ERROR)
                    grow();
                if (result != Z_OK) return ok_ = false;
                current_ = wanted;
            }
            z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
            z_.avail_in = static_cast<uInt>(piece.size());
            while (ok_ && z_.avail_in > 0) {
                makeRoom();
                if (deflate(&z_, Z_NO_FLUSH) == Z_STREAM_ERROR) ok_ = false;
            }
        }
        return ok_;
    }

    /// Ends the stream; the size of what it holds, or nothing on failure.
    std::optional<std::uint64_t> finish() {
        int result = Z_OK;
        while (ok_ && result != Z_STREAM_END) {
            makeRoom();
            result = deflate(&z_, Z_FINISH);
            if (result == Z_STREAM_ERROR) ok_ = false;
        }
        if (!ok_) return std::nullopt;
        return z_.total_out;
    }

private:
    void makeRoom() {
        if (z_.avail_out == 0) grow();
    }
    void grow() {
        const std::size_t used = out_->capacity() - z_.avail_out;
        out_->grow(out_->capacity() * 2, used);
        z_.next_out = out_->data() + used;
        z_.avail_out = static_cast<uInt>(out_->capacity() - used);
    }

    z_stream z_{};
    bool made_ = false;
    bool ok_ = false;
    int level_ = 6;
    int current_ = 6;
    OutputBuffer* out_ = nullptr;
};

// Streams the file through `buffer`, feeding each piece to the CRC and the deflater.
bool deflateFile(DeflateJob& job, StreamDeflater& deflater, std::vector<char>& buffer) {
    const int fd = ::open(job.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        job.errorCode = errno;
        job.error = "Cannot read " + job.path.generic_string() + ": " + std::strerror(errno);
        return false;
    }
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            job.errorCode = errno;
            job.error = "Cannot read " + job.path.generic_string() + ": " + std::strerror(errno);
            ok = false;
            break;
        }
        if (n == 0) break;
        const std::string_view piece(buffer.data(), static_cast<std::size_t>(n));
        crc = static_cast<std::uint32_t>(
            crc32_z(crc, reinterpret_cast<const Bytef*>(piece.data()), piece.size()));
        size += piece.size();
        if (!deflater.feed(piece)) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    job.crc = crc;
    job.size = size;
    return ok;
}

// Reads and deflates one job; a failure is kept in the job.
void deflateJob(DeflateJob& job, StreamDeflater& deflater, std::vector<char>& buffer) {
    try {
        deflater.begin(job.level, job.expectedSize, job.compressed);
        bool ok = false;
        if (!job.path.empty()) {
            ok = deflateFile(job, deflater, buffer);
        } else {
            job.size = job.content.size();
            job.crc = static_cast<std::uint32_t>(
                crc32_z(0, reinterpret_cast<const Bytef*>(job.content.data()), job.content.size()));
            ok = deflater.feed(job.content);
        }
        std::optional<std::uint64_t> written;
        if (ok) written = deflater.finish();
        if (written) {
            job.compressedSize = *written;
        } else if (job.error.empty()) {
            job.error = "Cannot deflate an entry";
        }
    } catch (const std::bad_alloc&) {
        job.errorCode = ENOMEM;
        job.error = "Out of memory deflating an entry";
    }
    if (!job.error.empty()) {
        job.compressed.release();
        job.compressedSize = 0;
    }
    std::string().swap(job.content);  // `= {}` would keep the capacity
}

}  // namespace

OutputBuffer::OutputBuffer(std::size_t capacity) {
    if (capacity == 0) return;
    void* block = nullptr;
    if (capacity >= kMappedFrom) {
        block =
            ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) throw std::bad_alloc();
    } else {
        block = std::malloc(capacity);
        if (block == nullptr) throw std::bad_alloc();
    }
    data_ = static_cast<std::uint8_t*>(block);
    capacity_ = capacity;
}

void OutputBuffer::grow(std::size_t capacity, std::size_t used) {
    if (capacity <= capacity_) return;
    if (mapped()) {
        void* moved = ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<std::uint8_t*>(moved);
        capacity_ = capacity;
    } else if (capacity < kMappedFrom) {
        void* moved = std::realloc(data_, capacity);
        if (moved == nullptr) throw std::bad_alloc();
        data_ = static_cast<std::uint8_t*>(moved);
        capacity_ = capacity;
    } else {
        OutputBuffer larger(capacity);
        std::memcpy(larger.data_, data_, used);
        *this = std::move(larger);
    }
}

void OutputBuffer::release() noexcept {
    if (data_ == nullptr) return;
    if (mapped()) {
        ::munmap(data_, capacity_);
    } else {
        std::free(data_);
    }
    data_ = nullptr;
    capacity_ = 0;
}

ParallelDeflate::~ParallelDeflate() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workReady_.notify_all();
    for (auto& t : threads_) t.join();
}

std::size_t ParallelDeflate::add(DeflateJob job) {
    jobs_.push_back(std::make_unique<DeflateJob>(std::move(job)));
    return jobs_.size() - 1;
}

void ParallelDeflate::start() {
    if (jobs_.empty() || !threads_.empty()) return;
    const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    // Past eight, the one writer is what the others wait for.
    const std::size_t count = std::min({hardware, std::size_t{8}, jobs_.size()});
    ahead_ = count * 2;
    for (std::size_t i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
}

bool ParallelDeflate::mayTakeNext() const {
    if (next_ >= jobs_.size()) return false;
    // The job the writer waits for next is always taken, so the writer never waits on the budget.
    if (next_ == released_) return true;
    return next_ < released_ + ahead_ && used_ + outputBound(jobs_[next_]->expectedSize) <= kBudget;
}

void ParallelDeflate::work() {
    std::vector<char> buffer(kReadBuffer);
    StreamDeflater deflater;
    for (;;) {
        DeflateJob* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            workReady_.wait(lock,
                            [this] { return stopping_ || next_ >= jobs_.size() || mayTakeNext(); });
            if (stopping_ || next_ >= jobs_.size()) return;
            job = jobs_[next_++].get();
            job->charged = outputBound(job->expectedSize);
            used_ += job->charged;
        }
        deflateJob(*job, deflater, buffer);
        bool writerWaits = false;
        {
            std::lock_guard lock(mutex_);
            job->ready = true;
            // From the most it could take to what it holds.
            used_ -= job->charged;
            job->charged = job->compressedSize;
            used_ += job->charged;
            writerWaits = waitedFor_ == job;
        }
        // Only the writer waits for a job to be done, and only for one.
        if (writerWaits) jobDone_.notify_one();
    }
}

const DeflateJob& ParallelDeflate::wait(std::size_t index) {
    std::unique_lock lock(mutex_);
    DeflateJob* job = jobs_[index].get();
    if (!job->ready) {
        waitedFor_ = job;
        jobDone_.wait(lock, [&] { return job->ready; });
        waitedFor_ = nullptr;
    }
    return *job;
}

void ParallelDeflate::release(std::size_t index) {
    {
        std::lock_guard lock(mutex_);
        DeflateJob& job = *jobs_[index];
        used_ -= std::min(used_, job.charged);
        job.charged = 0;
        job.compressed.release();
        released_ = std::max(released_, index + 1);
    }
    workReady_.notify_one();
}

}  // namespace engine::detail
