// Internal: the zip writer's entries deflated on threads of their own, a few entries ahead of
// libzip, which then writes the compressed bytes as they are.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::detail {

/// A job's deflated bytes, in uninitialised memory (a buffer sized for the worst case costs only
/// what is written), freed at once when released. Large buffers are pages mapped for them
/// alone, so that freeing one gives it back to the system: left to the allocator, blocks of
/// megabytes freed by several threads stay in per-thread free lists and the process keeps
/// growing.
class OutputBuffer {
public:
    static constexpr std::size_t kMappedFrom = std::size_t{1} << 20;

    OutputBuffer() = default;
    /// Throws std::bad_alloc.
    explicit OutputBuffer(std::size_t capacity);
    ~OutputBuffer() { release(); }
    OutputBuffer(OutputBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    OutputBuffer& operator=(OutputBuffer&& other) noexcept {
        if (this != &other) {
            release();
            data_ = std::exchange(other.data_, nullptr);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    [[nodiscard]] std::uint8_t* data() const noexcept { return data_; }
    [[nodiscard]] std::size_t capacity() const noexcept { return capacity_; }
    /// Makes room for `capacity` bytes, keeping the first `used`. Throws std::bad_alloc.
    void grow(std::size_t capacity, std::size_t used);
    void release() noexcept;

private:
    [[nodiscard]] bool mapped() const noexcept { return capacity_ >= kMappedFrom; }

    std::uint8_t* data_ = nullptr;
    std::size_t capacity_ = 0;
};

/// One entry's content and, once deflated, its raw deflate stream with the size and CRC-32 of
/// what it holds.
struct DeflateJob {
    std::filesystem::path path;  // the file to read; empty when `content` holds the bytes
    std::string content;
    int level = 6;
    std::uint64_t expectedSize = 0;  // what the file held when added: the job's memory estimate

    bool ready = false;
    OutputBuffer compressed;  // freed once written
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    std::string error;          // why it failed; empty when it did not
    int errorCode = 0;          // the system's reason, when there is one
    std::uint64_t charged = 0;  // what the job counts against the budget now
};

/// Deflates jobs in the order they were added, each on one of a few threads, never more than a
/// bounded number ahead of the writer and within a memory budget: a thread takes a job only when
/// the most its output can take, added to the output of the jobs in progress and of those done
/// and not yet written, stays within kBudget, unless it is the job the writer needs next. Files
/// are read through a small buffer per thread. So the memory of a writer stays near kBudget
/// plus one job, whatever the tree holds. Only entries of moderate size are given to it
/// (kLargestJob); larger ones libzip deflates as it writes them.
class ParallelDeflate {
public:
    static constexpr std::uint64_t kLargestJob = std::uint64_t{8} << 20;
    static constexpr std::uint64_t kBudget = std::uint64_t{32} << 20;

    ParallelDeflate() = default;
    ~ParallelDeflate();
    ParallelDeflate(const ParallelDeflate&) = delete;
    ParallelDeflate& operator=(const ParallelDeflate&) = delete;

    /// Before start(). Returns the job's index.
    std::size_t add(DeflateJob job);
    /// Starts the threads; with no job, none.
    void start();
    /// The job once deflated (or failed). Blocks until then.
    const DeflateJob& wait(std::size_t index);
    /// The job's bytes are written: they are freed, and a thread may take a job further on.
    void release(std::size_t index);

private:
    void work();
    [[nodiscard]] bool mayTakeNext() const;

    std::vector<std::unique_ptr<DeflateJob>> jobs_;
    std::mutex mutex_;
    std::condition_variable workReady_;  // a thread may take the next job
    std::condition_variable jobDone_;    // the job the writer waits for is done
    DeflateJob* waitedFor_ = nullptr;
    std::size_t next_ = 0;      // the next job a thread takes
    std::size_t released_ = 0;  // jobs written so far, from the first
    std::size_t ahead_ = 0;     // how far past the writer threads may go
    std::uint64_t used_ = 0;    // output bytes reserved by jobs in progress, held by jobs done
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine::detail
