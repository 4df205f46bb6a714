// The app's layer over the social network service: start-up and app activation.
#pragma once

namespace front {

/// Starts the social network service once the intro is ready and reports the app's activation.
///
/// \code
///   front::SocialSDK::InitSDK();
/// \endcode
class SocialSDK {
public:
    /// Reports an activation at once when the service is initialised already; otherwise asks it
    /// to initialise, with InitCallback and OnHideApp as its callbacks.
    static void InitSDK();
    /// Reports the activation when the service is now initialised; otherwise logs (info)
    /// "Failed to Initialize the Social SDK".
    static void InitCallback();
    /// Logs (info) "SocialSDK is True" or "SocialSDK is False".
    static void OnHideApp(bool isGameShown);
};

}  // namespace front
