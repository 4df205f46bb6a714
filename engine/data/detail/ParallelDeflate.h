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
#include <vector>

namespace engine::detail {

/// One entry's content and, once deflated, its raw deflate stream with the size and CRC-32 of
/// what it holds.
struct DeflateJob {
    std::filesystem::path path;  // the file to read; empty when `content` holds the bytes
    std::string content;
    int level = 6;

    bool ready = false;
    std::vector<std::uint8_t> compressed;  // freed once written
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    std::string error;  // why it failed; empty when it did not
    int errorCode = 0;  // the system's reason, when there is one
};

/// Deflates jobs in the order they were added, each on one of a few threads, never more than a
/// bounded number ahead of the writer and within a budget of compressed bytes held (so memory
/// stays bounded whatever the tree holds). Only entries of moderate size are given to it
/// (kLargestJob); larger ones libzip deflates as it writes them.
class ParallelDeflate {
public:
    static constexpr std::uint64_t kLargestJob = std::uint64_t{8} << 20;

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
    static void deflateJob(DeflateJob& job);

    std::vector<std::unique_ptr<DeflateJob>> jobs_;
    std::mutex mutex_;
    std::condition_variable workReady_;  // a thread may take the next job
    std::condition_variable jobDone_;    // the job the writer waits for is done
    DeflateJob* waitedFor_ = nullptr;
    std::size_t next_ = 0;      // the next job a thread takes
    std::size_t released_ = 0;  // jobs written so far, from the first
    std::size_t ahead_ = 0;     // how far past the writer threads may go
    std::size_t held_ = 0;      // compressed bytes deflated and not yet written
    static constexpr std::size_t kHeldBudget = std::size_t{64} << 20;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine::detail
