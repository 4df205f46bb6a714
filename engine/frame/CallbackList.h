// A list of callbacks that an engine object raises (a video prepared, a scene loaded...).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

/// Callbacks added by game code and called in the order they were added. A callback may add or
/// remove callbacks while the event runs: the ones added wait for the next time, the ones
/// removed are not called. Main thread only.
///
/// \code
///   auto id = player.prepareCompleted.add([](engine::VideoPlayer& p) { p.play(); });
///   player.prepareCompleted.remove(id);
/// \endcode
template <class... Args>
class CallbackList {
public:
    /// What the list calls, with the event's arguments.
    using Callback = std::function<void(Args...)>;
    /// Names an added callback for remove(); never reused within one list.
    using Id = std::uint64_t;

    /// Adds `callback` after the others; it is called from the next time the event runs on.
    Id add(Callback callback) {
        entries_.push_back({nextId_, std::move(callback)});
        return nextId_++;
    }
    /// The callback is no longer called, also in the middle of a run; an unknown id does nothing.
    void remove(Id id) {
        for (auto& entry : entries_)
            if (entry.id == id) entry.callback = nullptr;
    }
    /// Removes every callback, as remove() does.
    void clear() {
        for (auto& entry : entries_) entry.callback = nullptr;
    }
    /// True when no callback would be called.
    [[nodiscard]] bool empty() const noexcept {
        for (const auto& entry : entries_)
            if (entry.callback) return false;
        return true;
    }

    /// Calls every callback. An exception escaping one reaches the caller (the engine's frame
    /// guards log it); the callbacks after it are not called this time.
    void invoke(Args... args) {
        run([&](Callback& callback) { callback(args...); });
    }
    /// Calls every callback; an exception escaping one is logged and the next one still runs.
    void invokeGuarded(Args... args) {
        run([&](Callback& callback) {
            try {
                callback(args...);
            } catch (...) {
                Log::exception(std::current_exception());
            }
        });
    }

private:
    template <class Call>
    void run(Call&& call) {
        ++depth_;
        struct Done {
            CallbackList& event;
            ~Done() {
                // Entries are compacted only by the outermost call, so nested ones keep indices.
                if (--event.depth_ == 0)
                    std::erase_if(event.entries_, [](const Entry& e) { return !e.callback; });
            }
        } done{*this};
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
            if (!entries_[i].callback) continue;
            // A copy: the callback may remove itself (and so clear the stored function).
            Callback callback = entries_[i].callback;
            call(callback);
        }
    }

    struct Entry {
        Id id;
        Callback callback;
    };
    std::vector<Entry> entries_;
    Id nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
