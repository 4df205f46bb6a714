/*
 * Keeps callbacks that wait for scaled game time to reach their deadline, each tied to the
 * behaviour that scheduled it. Cancelling only flags an entry, and the vector shrinks solely at
 * the end of runDue, which drops flagged entries and those of dead hosts. The host's
 * delayedCallCount_ mirrors its unflagged entries, so each place that sets the flag must also
 * adjust the count.
 */
#include "engine/object/detail/DelayedCalls.h"

#include <algorithm>

#include "engine/frame/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"

namespace engine {
namespace {
constexpr double kDeadlineSlack = 1e-5;  // see TaskScheduler.cpp
}

std::uint64_t DelayedCalls::add(Behaviour& host, double delay, double interval, bool repeating,
                                std::function<void()> action, std::string key) {
    std::uint64_t id = nextId_++;
    // A negative or zero delay falls due at the current time, so the call runs in the next runDue.
    double due = loop_.time().time + (delay > 0.0 ? delay : 0.0);
    calls_.push_back({id, &host, host.liveness(), due, interval, repeating, false,
                      std::move(action), std::move(key)});
    ++host.delayedCallCount_;
    return id;
}

void DelayedCalls::cancel(Behaviour& host, std::uint64_t id) {
    for (auto& c : calls_) {
        // Testing the flag keeps a second cancel of the same id from lowering the count twice.
        if (c.id == id && c.host == &host && !c.cancelled) {
            c.cancelled = true;
            --host.delayedCallCount_;
        }
    }
}

void DelayedCalls::cancelAll(Behaviour& host) {
    if (host.delayedCallCount_ == 0) return;
    for (auto& c : calls_) {
        if (c.host == &host && !c.cancelled) c.cancelled = true;
    }
    host.delayedCallCount_ = 0;
}

void DelayedCalls::cancelKeyed(Behaviour& host, std::string_view key) {
    if (key.empty()) return;
    for (auto& c : calls_) {
        if (c.host == &host && !c.cancelled && c.key == key) {
            c.cancelled = true;
            --host.delayedCallCount_;
        }
    }
}

bool DelayedCalls::hasPendingKeyed(const Behaviour& host, std::string_view key) const {
    if (key.empty() || host.delayedCallCount_ == 0) return false;
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.host == &host && !c.cancelled && c.key == key;
    });
}

bool DelayedCalls::isPending(const Behaviour& host, std::uint64_t id) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.id == id && c.host == &host && !c.cancelled;
    });
}

bool DelayedCalls::hasPending(const Behaviour& host) const {
    return host.delayedCallCount_ > 0;
}

void DelayedCalls::runDue() {
    if (calls_.empty()) return;
    double now = loop_.time().time;
    std::vector<std::size_t> due;
    // The set is fixed before an action runs, so a call added by an action waits for a later
    // runDue even with no delay.
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= now + kDeadlineSlack) due.push_back(i);
    std::stable_sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        return calls_[a].due < calls_[b].due;
    });
    std::vector<std::uint64_t> ids;
    for (std::size_t i : due) ids.push_back(calls_[i].id);
    for (std::uint64_t id : ids) {
        // calls_ may grow during a call; find the entry afresh each time.
        auto it =
            std::find_if(calls_.begin(), calls_.end(), [id](const Call& c) { return c.id == id; });
        // The shared liveness is checked before the host pointer is dereferenced, since the host's
        // memory may be gone.
        if (it == calls_.end() || it->cancelled || !it->hostLiveness->alive) continue;
        // The action may add calls and reallocate calls_, so a copy is run rather than the stored
        // one.
        auto action = it->action;
        Behaviour* host = const_cast<Behaviour*>(it->host);
        if (it->repeating) {
            // Counted from now, not from the missed deadline: interval 1 due at 5.0 but run at 5.3
            // is next due at 6.3. Setting it before the action lets the action cancel its own
            // repetition.
            it->due = now + (it->interval > 0.0 ? it->interval : 0.0);
        } else {
            it->cancelled = true;
            --host->delayedCallCount_;
        }
        try {
            action();
        } catch (...) {
            Log::exception(std::current_exception());
        }
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.hostLiveness->alive; });
}

}  // namespace engine
