// Where game code finds the social network service.
#pragma once

#include <memory>

#include "engine/services/SocialService.h"

namespace engine {

/// The social network service of the running engine: a DesktopSocial unless a host or test
/// installs another. It lasts one engine: destroying the engine lets go of it, and the next
/// engine gets a fresh default (or what its host installs).
///
/// \code
///   engine::Social::service().activateApp();
/// \endcode
class Social {
public:
    /// Main thread.
    [[nodiscard]] static SocialService& service();
    /// Replaces the service; nullptr goes back to the default back-end, made afresh on next use.
    static void setService(std::shared_ptr<SocialService> service);
};

}  // namespace engine
