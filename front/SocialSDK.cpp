/*
 * Asks the social service whether it is initialised and reports the activation from one of two
 * places: straight from InitSDK when it is, or from InitCallback after the start that InitSDK
 * asked for.
 */
#include "front/SocialSDK.h"

#include "engine/log/Log.h"
#include "engine/services/Social.h"

namespace front {

void SocialSDK::InitSDK() {
    auto& social = engine::Social::service();
    if (social.isInitialized()) {
        social.activateApp();
        return;
    }
    social.initialize(&SocialSDK::InitCallback, &SocialSDK::OnHideApp);
}

void SocialSDK::InitCallback() {
    auto& social = engine::Social::service();
    if (social.isInitialized())
        social.activateApp();
    else
        engine::Log::info("Failed to Initialize the Social SDK");
}

void SocialSDK::OnHideApp(bool isGameShown) {
    engine::Log::info("SocialSDK is {0}", isGameShown ? "True" : "False");
}

}  // namespace front
