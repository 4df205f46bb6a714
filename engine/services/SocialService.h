// The social network SDK as game code sees it: one interface, whatever SDK is behind it.
#pragma once

#include <functional>

namespace engine {

/// What a social network SDK offers a game at start-up: initialise it (it answers later through
/// a completion callback), learn when it hides or shows the game's view, and report that the
/// app was activated. Reach the running one through engine::Social::service().
///
/// Everything here, callbacks included, runs on the main thread. Failures inside the SDK stay
/// there: a failed initialisation shows as isInitialized() still false in the completion callback.
///
/// \code
///   auto& social = engine::Social::service();
///   if (social.isInitialized()) social.activateApp();
///   else social.initialize([&] { if (social.isInitialized()) social.activateApp(); },
///                          [](bool shown) { pauseGame(!shown); });
/// \endcode
class SocialService {
public:
    using InitCallback = std::function<void()>;
    /// `isGameShown` false: the SDK's own view covers the game; true: the game is shown again.
    using HideCallback = std::function<void(bool isGameShown)>;

    virtual ~SocialService() = default;

    [[nodiscard]] virtual bool isInitialized() const = 0;
    virtual void initialize(InitCallback onInitComplete, HideCallback onHideApp) = 0;
    virtual void activateApp() = 0;
};

}  // namespace engine
