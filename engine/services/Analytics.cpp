/*
 * Holds the process-wide analytics configuration and service, creating the default service on
 * first request and releasing it at engine teardown.
 */
#include "engine/services/Analytics.h"

#include "engine/frame/EngineTeardown.h"
#include "engine/services/DesktopAnalytics.h"

namespace engine {
namespace {

struct State {
    AnalyticsConfig config;
    std::shared_ptr<AnalyticsService> service;
};

// A function-local static is built on first call, so callers running during static initialisation
// find it ready.
State& state() {
    static State s;
    return s;
}

// A started service, its queued events and its receiver are the run's.
[[maybe_unused]] const bool kLastsOneEngine =
    atEveryEngineTeardown([] { state().service.reset(); });

}  // namespace

void Analytics::configure(AnalyticsConfig config) {
    state().config = std::move(config);
}
const AnalyticsConfig& Analytics::config() {
    return state().config;
}

AnalyticsService& Analytics::service() {
    auto& s = state();
    // The back-end receives a copy of the configuration, so a later configure() reaches only the
    // next one made.
    if (!s.service) s.service = std::make_shared<DesktopAnalytics>(s.config);
    return *s.service;
}

void Analytics::setService(std::shared_ptr<AnalyticsService> service) {
    state().service = std::move(service);
}

}  // namespace engine
