// Calls scheduled on a behaviour for a later time of scaled game time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Object.h"

namespace engine {

class Behaviour;
class FrameLoop;

/// Owned by the engine's object runtime; game code uses Behaviour::callLater() and friends.
class DelayedCalls {
public:
    explicit DelayedCalls(const FrameLoop& loop) : loop_(loop) {}

    std::uint64_t add(Behaviour& host, double delay, double interval, bool repeating,
                      std::function<void()> action, std::string key = {});
    void cancel(Behaviour& host, std::uint64_t id);
    void cancelAll(Behaviour& host);
    /// Cancels the host's calls made with `key` (an empty key matches nothing).
    void cancelKeyed(Behaviour& host, std::string_view key);
    [[nodiscard]] bool hasPendingKeyed(const Behaviour& host, std::string_view key) const;
    [[nodiscard]] bool isPending(const Behaviour& host, std::uint64_t id) const;
    [[nodiscard]] bool hasPending(const Behaviour& host) const;
    /// Phase DelayedCalls: runs the calls that are due, in the order they fall due (ties: the order
    /// they were made). A repeating call runs at most once per frame.
    void runDue();

private:
    struct Call {
        std::uint64_t id;
        const Behaviour* host;
        std::shared_ptr<detail::Liveness> hostLiveness;
        double due;
        double interval;
        bool repeating;
        bool cancelled = false;
        std::function<void()> action;
        std::string key;
    };

    const FrameLoop& loop_;
    std::vector<Call> calls_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
