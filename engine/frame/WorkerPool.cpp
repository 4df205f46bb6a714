/*
 * Runs queued jobs on a fixed set of threads that share one deque, one mutex and two condition
 * variables: wake_ tells workers of work or shutdown, idle_ tells waitIdle() that nothing is
 * queued or running.
 */
#include "engine/frame/WorkerPool.h"

#include "engine/log/Log.h"

namespace engine {

WorkerPool::WorkerPool(std::size_t threads) {
    if (threads == 0) threads = 1;
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { loop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::run(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::waitIdle() {
    std::unique_lock lock(mutex_);
    // Called from inside a job this would not return, since that job itself keeps busy_ above 0.
    idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void WorkerPool::loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left to do
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Counted in the same locked section that pops the job, so waitIdle() cannot see an
            // empty queue while a job is in hand.
            ++busy_;
        }
        try {
            job();
        } catch (...) {
            Log::exception(std::current_exception());
        }
        {
            std::lock_guard lock(mutex_);
            --busy_;
            if (jobs_.empty() && busy_ == 0) idle_.notify_all();
        }
    }
}

}  // namespace engine
