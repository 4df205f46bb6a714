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
    /// Called on the main thread when initialisation has completed, successfully or not (check
    /// isInitialized()).
    using InitCallback = std::function<void()>;
    /// `isGameShown` false: the SDK's own view covers the game; true: the game is shown again.
    using HideCallback = std::function<void(bool isGameShown)>;

    virtual ~SocialService() = default;

    /// Whether the SDK is ready: an initialize() completed successfully.
    [[nodiscard]] virtual bool isInitialized() const = 0;
    /// Starts the SDK; `onInitComplete` runs once it is done (on the main thread), `onHideApp`
    /// whenever the SDK's own view covers or uncovers the game.
    virtual void initialize(InitCallback onInitComplete, HideCallback onHideApp) = 0;
    /// Reports that the app was activated (opened or brought back); call it after initialisation.
    virtual void activateApp() = 0;
};

}  // namespace engine
