// Engine-owned threads for blocking work: file opens, HTTP, SMTP, FTP, ICMP.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// A fixed set of worker threads taking jobs in order. Jobs report back by posting to the
/// engine's MainThreadQueue; they never touch main-thread state themselves.
///
/// The destructor lets every queued job finish (jobs must bound their own waits, for example
/// with network time-outs) and joins the threads.
///
/// \code
///   auto& engine = engine::Engine::instance();
///   engine.workers().run([&queue = engine.mainThreadQueue(), path, done] {
///       std::string text = readWholeFile(path);             // blocks a worker, not the frame
///       queue.post([done, text] { done(text); });            // back on the main thread, phase 3
///   });
/// \endcode
class WorkerPool {
public:
    /// Starts `threads` worker threads (1 when given 0). Throws std::system_error when the system
    /// cannot start a thread.
    explicit WorkerPool(std::size_t threads = 4);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Thread-safe. An exception escaping a job is logged; the worker goes on.
    void run(std::function<void()> job);
    /// Blocks until every job queued so far has finished. For tests and shutdown.
    void waitIdle();
    /// How many threads take jobs.
    [[nodiscard]] std::size_t size() const noexcept { return threads_.size(); }

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::size_t busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine
