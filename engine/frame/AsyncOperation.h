// An engine operation that completes in the background and reports on the main thread.
#pragma once

#include <atomic>
#include <functional>
#include <utility>
#include <vector>

#include "engine/frame/WaitCondition.h"

namespace engine {

/// Progress and completion of background work (opening a bundle, loading a scene). Workers post
/// complete() to the main thread; frame tasks co_await the operation; plain code may register a
/// completed callback instead.
///
/// \code
///   auto op = std::make_shared<engine::AsyncOperation>();
///   op->onCompleted([] { engine::Log::info("done"); });
///   co_await *op;   // in a frame task
/// \endcode
class AsyncOperation : public WaitCondition {
public:
    /// Whether complete() has run. Main thread.
    [[nodiscard]] bool isDone() const noexcept { return done_; }
    /// 0 to 1; 1 once done.
    [[nodiscard]] float progress() const noexcept {
        return done_ ? 1.0f : progress_.load(std::memory_order_relaxed);
    }
    /// Any thread: the worker doing the work reports as it goes.
    void setProgress(float progress) noexcept {
        progress_.store(progress, std::memory_order_relaxed);
    }

    /// Main thread. Marks the operation done and runs the completed callbacks once, in order.
    void complete() {
        if (done_) return;
        done_ = true;
        auto callbacks = std::move(completed_);
        for (auto& callback : callbacks) callback();
    }
    /// Runs at once when already done.
    void onCompleted(std::function<void()> callback) {
        if (done_) {
            callback();
            return;
        }
        completed_.push_back(std::move(callback));
    }

    /// A frame task awaiting the operation waits until it is done.
    bool keepWaiting() override { return !done_; }

private:
    bool done_ = false;
    std::atomic<float> progress_{0.0f};
    std::vector<std::function<void()>> completed_;
};

}  // namespace engine
