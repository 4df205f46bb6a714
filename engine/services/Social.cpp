/*
 * Holds the current social service in a function-local static, creates the desktop one when none
 * is set, and drops it at engine teardown so that its state does not reach the next run.
 */
#include "engine/services/Social.h"

#include "engine/frame/EngineTeardown.h"
#include "engine/services/DesktopSocial.h"

namespace engine {
namespace {

std::shared_ptr<SocialService>& current() {
    static std::shared_ptr<SocialService> service;
    return service;
}

// The service's state (initialised, hidden) is the run's.
[[maybe_unused]] const bool kLastsOneEngine = atEveryEngineTeardown([] { current().reset(); });

}  // namespace

SocialService& Social::service() {
    auto& s = current();
    if (!s) s = std::make_shared<DesktopSocial>();
    // The reference lasts only while this service stays installed or someone else shares it.
    return *s;
}

void Social::setService(std::shared_ptr<SocialService> service) {
    current() = std::move(service);
}

}  // namespace engine
