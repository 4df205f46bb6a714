// The deflating threads of the zip writer.
#include "engine/data/detail/ParallelDeflate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace engine::detail {
namespace {

bool readWhole(DeflateJob& job, std::string& bytes) {
    const int fd = ::open(job.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        job.errorCode = errno;
        job.error = "Cannot read " + job.path.generic_string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            job.errorCode = errno;
            job.error = "Cannot read " + job.path.generic_string() + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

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

// A raw deflate stream of `bytes` at `level`, where pieces that would not shrink are put in
// stored blocks of the same stream instead (deflate level 0 for those pieces).
bool deflateBytes(std::string_view bytes, int level, std::vector<std::uint8_t>& out) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    out.resize(deflateBound(&z, static_cast<uLong>(bytes.size())) + 1024);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int current = level;
    int result = Z_OK;
    std::size_t at = 0;
    do {
        const std::string_view piece = bytes.substr(at, kProbe);
        at += piece.size();
        const int wanted = looksIncompressible(piece) ? 0 : level;
        if (wanted != current) {
            if (deflateParams(&z, wanted, Z_DEFAULT_STRATEGY) != Z_OK) break;
            current = wanted;
        }
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        z.avail_in = static_cast<uInt>(piece.size());
        const bool last = at >= bytes.size();
        for (;;) {
            if (z.avail_out == 0) {
                const std::size_t used = out.size();
                out.resize(used * 2);
                z.next_out = out.data() + used;
                z.avail_out = static_cast<uInt>(out.size() - used);
            }
            result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR || (last && result == Z_STREAM_END) ||
                (!last && z.avail_in == 0 && z.avail_out > 0))
                break;
        }
    } while (at < bytes.size() && result != Z_STREAM_ERROR);
    out.resize(z.total_out);
    deflateEnd(&z);
    return result == Z_STREAM_END;
}

}  // namespace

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

void ParallelDeflate::work() {
    for (;;) {
        DeflateJob* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            // Within reach of the writer and of the memory budget; the job the writer waits for
            // next is always taken.
            workReady_.wait(lock, [this] {
                return stopping_ || next_ >= jobs_.size() || next_ == released_ ||
                       (next_ < released_ + ahead_ && held_ < kHeldBudget);
            });
            if (stopping_ || next_ >= jobs_.size()) return;
            job = jobs_[next_++].get();
        }
        deflateJob(*job);
        bool writerWaits = false;
        {
            std::lock_guard lock(mutex_);
            job->ready = true;
            held_ += job->compressed.size();
            writerWaits = waitedFor_ == job;
        }
        // Only the writer waits for a job to be done, and only for one.
        if (writerWaits) jobDone_.notify_one();
    }
}

void ParallelDeflate::deflateJob(DeflateJob& job) {
    std::string fromFile;
    if (!job.path.empty() && !readWhole(job, fromFile)) return;
    const std::string_view bytes = job.path.empty() ? std::string_view(job.content) : fromFile;
    job.size = bytes.size();
    job.crc = static_cast<std::uint32_t>(
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    if (!deflateBytes(bytes, job.level, job.compressed)) job.error = "Cannot deflate an entry";
    job.compressedSize = job.compressed.size();
    job.content = {};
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
        held_ -= std::min(held_, jobs_[index]->compressed.size());
        jobs_[index]->compressed = {};
        released_ = std::max(released_, index + 1);
    }
    workReady_.notify_one();
}

}  // namespace engine::detail
