/*
 * Holds the pointer to the one current frame loop, turns clock readings into frame times and calls
 * the systems of each phase. A system stands once in systems_, which shutdown walks, and once in
 * the list of each of its phases. Removal only nulls its slots; they are erased when no walk is
 * running, so a hook may add or remove systems, itself included.
 */
#include "engine/frame/FrameLoop.h"

#include <algorithm>

#include "engine/frame/EngineSystem.h"
#include "engine/log/Error.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

FrameLoop* gCurrent = nullptr;

// Weight of the newest frame in the smoothed delta.
constexpr float kSmoothing = 0.2f;

std::size_t slotOf(FramePhase phase) noexcept {
    return static_cast<std::size_t>(phase) - 1;
}

}  // namespace

FrameLoop::FrameLoop(std::shared_ptr<Clock> clock, double maximumDeltaTime,
                     std::size_t workerThreads)
    : clock_(std::move(clock)), maximumDeltaTime_(maximumDeltaTime) {
    if (gCurrent != nullptr) throw Error("only one engine may exist at a time");
    clockStart_ = clock_->now();
    lastClock_ = clockStart_;
    workers_ = std::make_unique<WorkerPool>(workerThreads);
    // Set last: when a constructor throws, the destructor does not run, and an earlier assignment
    // would leave gCurrent dangling.
    gCurrent = this;
}

FrameLoop::~FrameLoop() {
    if (gCurrent == this) gCurrent = nullptr;
}

FrameLoop* FrameLoop::current() noexcept {
    return gCurrent;
}

FrameLoop& FrameLoop::instance() {
    if (gCurrent == nullptr) throw Error("no engine is running");
    return *gCurrent;
}

void FrameLoop::advanceClock() {
    double now = clock_->now();
    double real = std::max(0.0, now - lastClock_);
    lastClock_ = now;
    // With a cap of 0.25 and a time scale of 0.5, a gap of 2 s gives unscaledDeltaTime 0.25 and
    // deltaTime 0.125, while realtimeSinceStartup grows by 2. The excess is dropped, not carried
    // over, since lastClock_ already holds the uncut reading.
    double capped = maximumDeltaTime_ > 0.0 ? std::min(real, maximumDeltaTime_) : real;
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(capped);
    time_.deltaTime = static_cast<float>(capped * time_.timeScale);
    time_.unscaledTime += capped;
    time_.time += capped * time_.timeScale;
    time_.realtimeSinceStartup = now - clockStart_;
    // The first frame seeds the average; later, 0.010 followed by a delta of 0.020 gives 0.012.
    time_.smoothDeltaTime =
        time_.frameCount == 1
            ? time_.deltaTime
            : time_.smoothDeltaTime + (time_.deltaTime - time_.smoothDeltaTime) * kSmoothing;
}

template <class Hook>
void FrameLoop::callSystems(std::vector<EngineSystem*>& list, Hook&& hook) {
    // Systems added meanwhile wait for the next call; removed ones are null and skipped.
    const std::size_t count = list.size();
    // While the depth is above zero no list shrinks, so indices below count stay valid. Walking by
    // index also survives a hook's addSystem() reallocating the list.
    ++systemCallDepth_;
    for (std::size_t i = 0; i < count; ++i) {
        EngineSystem* system = list[i];
        if (system == nullptr) continue;
        try {
            hook(*system);
        } catch (...) {
            Log::exception(std::current_exception());
        }
    }
    --systemCallDepth_;
    compactSystems();
}

void FrameLoop::compactSystems() {
    // A removal inside a nested call leaves its holes to the outermost one.
    if (systemCallDepth_ > 0 || !systemsHaveHoles_) return;
    std::erase(systems_, nullptr);
    for (auto& list : phaseSystems_) std::erase(list, nullptr);
    systemsHaveHoles_ = false;
}

void FrameLoop::runSystems(FramePhase phase) {
    callSystems(phaseSystems_[slotOf(phase)],
                [phase](EngineSystem& system) { system.runPhase(phase); });
}

void FrameLoop::shutDownSystems() {
    callSystems(systems_, [](EngineSystem& system) { system.onShutdown(); });
}

void FrameLoop::addSystem(EngineSystem& system, std::initializer_list<FramePhase> phases) {
    if (std::find(systems_.begin(), systems_.end(), &system) != systems_.end()) return;
    systems_.push_back(&system);
    for (FramePhase phase : phases) {
        if (phase == FramePhase::None) continue;
        auto& list = phaseSystems_[slotOf(phase)];
        if (std::find(list.begin(), list.end(), &system) == list.end()) list.push_back(&system);
    }
}

void FrameLoop::removeSystem(EngineSystem& system) {
    auto forget = [&](std::vector<EngineSystem*>& list) {
        for (auto& entry : list)
            if (entry == &system) entry = nullptr;
    };
    forget(systems_);
    for (auto& list : phaseSystems_) forget(list);
    systemsHaveHoles_ = true;
    compactSystems();
}

}  // namespace engine
