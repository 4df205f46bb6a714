// FrameLife: the current life's states and the resets of every life, ended with each engine.
#include "core/FrameLife.h"

#include <vector>

#include "engine/frame/EngineTeardown.h"
#include "engine/log/Log.h"

namespace lframe {
namespace {

// Both are reached from static initialisers of other files, so they are made on first use.
std::vector<std::unique_ptr<detail::LifeStateBase>>& States() {
    static std::vector<std::unique_ptr<detail::LifeStateBase>> states;
    return states;
}

std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}

const bool kEndsWithEachEngine = engine::atEveryEngineTeardown(&FrameLife::End);

}  // namespace

namespace detail {

std::recursive_mutex& LifeMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

void AdoptLifeState(std::unique_ptr<LifeStateBase> state) {
    std::lock_guard lock(LifeMutex());
    States().push_back(std::move(state));
}

}  // namespace detail

bool FrameLife::AtEnd(void (*reset)()) {
    std::lock_guard lock(detail::LifeMutex());
    Resets().push_back(reset);
    return true;
}

void FrameLife::End() {
    (void)kEndsWithEachEngine;
    for (std::size_t i = 0; i < Resets().size(); ++i) {
        try {
            Resets()[i]();
        } catch (const std::exception& e) {
            engine::Log::error("FrameLife: a reset failed: {0}", e.what());
        }
    }
    // Newest first, one at a time: a state's destructor may still reach older states, and what
    // it makes anew joins the list and goes as well.
    for (;;) {
        std::unique_ptr<detail::LifeStateBase> last;
        {
            std::lock_guard lock(detail::LifeMutex());
            if (States().empty()) break;
            last = std::move(States().back());
            States().pop_back();
        }
        last.reset();
    }
}

}  // namespace lframe
