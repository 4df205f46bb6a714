// Internal: a list of callbacks with any number of subscribers, called in the order they were
// added.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace engine::detail {

template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id add(Callback callback) {
        entries_.push_back({nextId_, std::move(callback)});
        return nextId_++;
    }
    void remove(Id id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    [[nodiscard]] std::size_t size() const noexcept { return entries_.size(); }

    /// Calls every subscriber present when the call began and still present when its turn
    /// comes; one added meanwhile waits for the next call. An exception escaping a subscriber is
    /// logged and the next one still runs.
    void invoke(Args... args) {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot) {
            if (!contains(entry.id) || !entry.callback) continue;
            try {
                entry.callback(args...);
            } catch (...) {
                Log::exception(std::current_exception());
            }
        }
    }

private:
    struct Entry {
        Id id;
        Callback callback;
    };

    [[nodiscard]] bool contains(Id id) const noexcept {
        for (const Entry& e : entries_)
            if (e.id == id) return true;
        return false;
    }

    std::vector<Entry> entries_;
    Id nextId_ = 1;
};

}  // namespace engine::detail
