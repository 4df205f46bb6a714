// Work handed from any thread to the main thread, run at a fixed point of the frame.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Completions posted by engine workers (a bundle opened, a web request finished...) and run on
/// the main thread in phase Completions of the next frame, in the order they were posted.
///
/// \code
///   engine.workers().run([&queue = engine.mainThreadQueue(), op] {
///       auto bytes = readFile();                      // on a worker
///       queue.post([op, bytes] { op->complete(bytes); }); // later, on the main thread
///   });
/// \endcode
class MainThreadQueue {
public:
    /// Thread-safe.
    void post(std::function<void()> work);
    /// Runs everything posted so far; work posted while this runs waits for the next call.
    /// An exception from one item is logged and the rest still run. Main thread only.
    void drain();
    /// Whether nothing waits to run. Thread-safe; the answer may be out of date at once when other
    /// threads post.
    [[nodiscard]] bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> items_;
    std::atomic<bool> hasItems_{false};
};

}  // namespace engine
