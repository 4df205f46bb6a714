/*
 * Collects closures under a mutex and runs them later in one batch, with an atomic flag that
 * spares an idle drain the lock.
 */
#include "engine/frame/MainThreadQueue.h"

#include "engine/log/Log.h"

namespace engine {

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(work));
    hasItems_.store(true, std::memory_order_release);
}

void MainThreadQueue::drain() {
    // Most frames find nothing: they need not take the lock the workers post under.
    if (!hasItems_.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // The items run after the lock is released, so an item may itself call post() without
        // deadlocking; its work lands in the emptied items_.
        batch.swap(items_);
        hasItems_.store(false, std::memory_order_relaxed);
    }
    for (auto& item : batch) {
        try {
            item();
        } catch (...) {
            Log::exception(std::current_exception());
        }
    }
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return items_.empty();
}

}  // namespace engine
