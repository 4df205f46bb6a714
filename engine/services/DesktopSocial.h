// The social network back-end of desktop hosts: it keeps its state and records it in the log.
#pragma once

#include <memory>

#include "engine/services/SocialService.h"

namespace engine {

/// The social service where no vendor SDK exists. There is no network to join, so it records
/// what the game asks of it in the log (info level):
/// - initialize(): "social: initialising", then on the main thread at the next frame (at once
///   when no engine runs) "social: initialised" and the completion callback; a call while one
///   is pending only replaces the callbacks;
/// - activateApp(): "social: app activation reported";
/// - setGameShown(): "social: the game's view is shown" / "... hidden", then the hide callback.
///
/// The desktop SDK has no view of its own that could cover the game, so only the host calls
/// setGameShown() (for example when its window loses or regains focus).
///
/// \code
///   auto social = std::make_shared<engine::DesktopSocial>();
///   engine::Social::setService(social);
///   window.onFocusChanged = [social](bool focused) { social->setGameShown(focused); };
/// \endcode
class DesktopSocial final : public SocialService {
public:
    DesktopSocial();

    /// Whether an initialize() completed ("social: initialised" was logged).
    [[nodiscard]] bool isInitialized() const override;
    /// Logs and completes as the class documentation says; never fails.
    void initialize(InitCallback onInitComplete, HideCallback onHideApp) override;
    /// Logs "social: app activation reported" and counts the activation.
    void activateApp() override;

    /// Tells the game, through its hide callback, whether its view is shown. Nothing happens
    /// before initialisation completed.
    void setGameShown(bool shown);
    /// How many times activateApp() was called.
    [[nodiscard]] int activationCount() const noexcept { return activations_; }

    struct State;  // shared with the pending completion

private:
    std::shared_ptr<State> state_;
    int activations_ = 0;
};

}  // namespace engine
