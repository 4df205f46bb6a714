#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/frame/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/tween/detail/TweenState.h"

namespace engine {
namespace {

TweenRunner* gCurrent = nullptr;

// Frame times are sums of float deltas: a cycle whose end is this close counts as ended, so a
// 5-second tween on 1/60 s frames ends in frame 300, not 301.
constexpr double kDeadlineSlack = 1e-5;

bool ownerAlive(const detail::TweenState& s) {
    return s.owner && s.owner->alive;
}

/// The end of one cycle: the end value, onStepComplete, and after the last one onComplete.
void endCycle(detail::TweenState& s) {
    ++s.completedLoops;
    if (s.onProgress) s.onProgress(1.0f);
    if (!s.running) return;
    if (s.onStepComplete) s.onStepComplete();
    if (!s.running) return;
    if (s.loops > 0 && s.completedLoops >= s.loops) {
        s.running = false;
        if (s.onComplete) s.onComplete();
    }
}

}  // namespace

TweenRunner::TweenRunner() {
    gCurrent = this;
}

TweenRunner::~TweenRunner() {
    if (gCurrent == this) gCurrent = nullptr;
}

TweenRunner* TweenRunner::current() noexcept {
    return gCurrent;
}

void TweenRunner::add(const std::shared_ptr<detail::TweenState>& state) {
    if (FrameLoop* loop = FrameLoop::current()) {
        state->startScaled = loop->time().time;
        state->startReal = loop->time().unscaledTime;
    }
    tweens_.push_back(state);
}

std::size_t TweenRunner::runningCount() const noexcept {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(),
                      [](const auto& s) { return s->running && ownerAlive(*s); }));
}

void TweenRunner::advance(detail::TweenState& s, double scaledNow, double realNow) {
    if (!s.running) return;
    if (!ownerAlive(s)) {
        s.running = false;
        return;
    }
    const double elapsed = s.realTime ? realNow - s.startReal : scaledNow - s.startScaled;
    const double duration = s.duration;
    long long due = duration <= 0.0
                        ? s.completedLoops + 1LL
                        : static_cast<long long>(std::floor((elapsed + kDeadlineSlack) / duration));
    if (s.loops > 0) due = std::min<long long>(due, s.loops);
    while (s.running && s.completedLoops < due) endCycle(s);
    if (!s.running || duration <= 0.0 || !s.onProgress) return;
    const double inCycle = (elapsed - duration * s.completedLoops) / duration;
    s.onProgress(evaluate(s.ease, static_cast<float>(std::clamp(inCycle, 0.0, 1.0))));
}

void TweenRunner::finish(detail::TweenState& s) {
    if (!s.running || !ownerAlive(s)) {
        s.running = false;
        return;
    }
    if (s.loops < 0) {
        s.running = false;
        return;
    }
    try {
        while (s.running) endCycle(s);
    } catch (...) {
        s.running = false;
        Log::exception(std::current_exception());
    }
}

void TweenRunner::runPhase(FramePhase phase) {
    if (phase != FramePhase::DelayedCalls) return;
    const FrameTime& time = FrameLoop::instance().time();
    const double scaledNow = time.time;
    const double realNow = time.unscaledTime;
    // Tweens started by a callback during the run are appended and wait for the next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copy: a callback may start tweens and so move the vector's storage.
        std::shared_ptr<detail::TweenState> s = tweens_[i];
        try {
            advance(*s, scaledNow, realNow);
        } catch (...) {
            s->running = false;
            Log::exception(std::current_exception());
        }
    }
    std::erase_if(tweens_, [](const auto& s) { return !s->running; });
}

void TweenRunner::onShutdown() {
    for (auto& s : tweens_) s->running = false;
    tweens_.clear();
}

}  // namespace engine
