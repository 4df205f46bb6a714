/*
 * Holds the process's one social service and makes the desktop one when none is set.
 */
#include "engine/services/Social.h"

#include "engine/services/DesktopSocial.h"

namespace engine {
namespace {

std::shared_ptr<SocialService>& current() {
    static std::shared_ptr<SocialService> service;
    return service;
}

}  // namespace

SocialService& Social::service() {
    auto& s = current();
    if (!s) s = std::make_shared<DesktopSocial>();
    return *s;
}

void Social::setService(std::shared_ptr<SocialService> service) {
    // The old service may be destroyed here, so references obtained from service() must not be
    // kept across this call.
    current() = std::move(service);
}

}  // namespace engine
