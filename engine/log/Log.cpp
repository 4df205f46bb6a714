// Engine log state: callbacks, the console sink and the queue of messages from other threads.
#include "engine/log/Log.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log/Error.h"

namespace engine {
namespace {

struct Subscriber {
    Log::CallbackId id;
    Log::Callback callback;
};

// Ranks severity separately because the enum's numbers are not in that order: Error is 0 there,
// but 3 here.
int importance(LogType type) {
    switch (type) {
        case LogType::Log: return 0;
        case LogType::Warning: return 1;
        case LogType::Assert: return 2;
        case LogType::Error: return 3;
        case LogType::Exception: return 4;
    }
    return 0;
}

struct LogState {
    std::mutex mutex;
    std::vector<Subscriber> subscribers;
    std::deque<LogMessage> pending;
    std::atomic<bool> hasPending{false};  // lets a frame with nothing pending skip the lock
    Log::CallbackId nextId = 1;
    // Read by every thread that logs, without the lock; written when an engine is made.
    std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};
    bool consoleEnabled = true;
    LogType consoleMinimum = LogType::Log;
    bool consoleStackTraces = true;
    int deliveryDepth = 0;
};

LogState& state() {
    // Never destroyed: a thread may still log while the program exits (a worker that outlives
    // an engine kept in a static, a destructor of another static).
    static auto* s = new LogState;
    return *s;
}

void printToConsole(const LogMessage& message) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.consoleEnabled || importance(message.type) < importance(s.consoleMinimum)) return;
    // Without traces a message that quotes a failure's full description shows its text alone.
    std::string line =
        fmt::format("[{}] {}\n", toString(message.type),
                    s.consoleStackTraces ? message.text : StackTrace::withoutFrames(message.text));
    bool withStack = s.consoleStackTraces &&
                     (message.type == LogType::Error || message.type == LogType::Exception);
    if (withStack) line += message.stackTrace();
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void deliver(const LogMessage& message) {
    auto& s = state();
    std::vector<Subscriber> subscribers;
    {
        std::lock_guard lock(s.mutex);
        // Callbacks run on a copy with the mutex released, so they may log, subscribe or
        // unsubscribe; under the held lock, those calls would deadlock. Changes to the list count
        // from the next delivery.
        subscribers = s.subscribers;
    }
    // A callback that logs would otherwise recurse without end.
    if (s.deliveryDepth > 4) return;
    // Depths 0 to 4 pass the check, so five deliveries can nest; a sixth message reaches the
    // console but no callback.
    ++s.deliveryDepth;
    for (auto& subscriber : subscribers) {
        try {
            subscriber.callback(message);
        } catch (...) {
            // A failing listener must not take the log down with it; the console still has it.
        }
    }
    // Reached even when a callback throws, since the catch sits inside the loop; otherwise the
    // depth would creep up until delivery stopped.
    --s.deliveryDepth;
}

bool onMainThread() {
    return std::this_thread::get_id() == state().mainThread.load(std::memory_order_acquire);
}

}  // namespace

std::string_view toString(LogType type) noexcept {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void Log::write(LogType type, std::string text, std::string stackTrace) {
    LogMessage message = stackTrace.empty()
                             ? LogMessage(std::move(text), StackTrace::capture(1), type)
                             : LogMessage(std::move(text), std::move(stackTrace), type);
    // Printing comes before the thread check, so a worker's message shows at once even though its
    // callbacks wait.
    printToConsole(message);
    if (!onMainThread()) {
        std::lock_guard lock(state().mutex);
        state().pending.push_back(std::move(message));
        // Set under the same lock that guards the push, so deliverPending() cannot clear the flag
        // between the two and strand the message.
        state().hasPending.store(true, std::memory_order_release);
        return;
    }
    // Older messages from other threads go out first, ahead of this one.
    deliverPending();
    deliver(message);
}

void Log::exception(const std::exception_ptr& error) {
    auto description = describeException(error, 1);  // not this function's own frame
    write(LogType::Exception, description.summary(), description.stackTrace);
}

Log::CallbackId Log::addMessageReceived(Callback callback) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Ids count up from 1 and are not reused, so removing an old id cannot hit a later subscriber.
    CallbackId id = s.nextId++;
    s.subscribers.push_back({id, std::move(callback)});
    return id;
}

void Log::removeMessageReceived(CallbackId id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.subscribers, [id](const Subscriber& sub) { return sub.id == id; });
}

void Log::setConsoleEnabled(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().consoleEnabled = enabled;
}

void Log::setConsoleMinimum(LogType minimum) {
    std::lock_guard lock(state().mutex);
    state().consoleMinimum = minimum;
}

void Log::setConsoleStackTraces(bool errors) {
    std::lock_guard lock(state().mutex);
    state().consoleStackTraces = errors;
}

void Log::setMainThread() {
    state().mainThread.store(std::this_thread::get_id(), std::memory_order_release);
}

void Log::deliverPending() {
    if (!onMainThread() || !state().hasPending.load(std::memory_order_acquire)) return;
    // Takes one message per lock and delivers it unlocked. A callback that logs re-enters this
    // function through write() and drains the rest itself; as each message is popped before
    // delivery, none is delivered twice.
    for (;;) {
        LogMessage message;
        {
            std::lock_guard lock(state().mutex);
            if (state().pending.empty()) {
                state().hasPending.store(false, std::memory_order_relaxed);
                return;
            }
            message = std::move(state().pending.front());
            state().pending.pop_front();
        }
        deliver(message);
    }
}

}  // namespace engine
