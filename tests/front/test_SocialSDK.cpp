// Starting the social service and reporting the activation.
#include "front/SocialSDK.h"

#include <gtest/gtest.h>

#include "engine/services/DesktopSocial.h"
#include "engine/services/Social.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

/// A service whose initialisation the test completes, successfully or not.
class ScriptedSocial : public engine::SocialService {
public:
    bool isInitialized() const override { return initialized; }
    // Only records the call and keeps both callbacks. `initialized` stays as it is, so a test
    // decides whether a later onComplete() means success or failure.
    void initialize(InitCallback complete, HideCallback hide) override {
        ++initializeCalls;
        onComplete = std::move(complete);
        onHide = std::move(hide);
    }
    void activateApp() override { ++activations; }

    bool initialized = false;
    int initializeCalls = 0;
    int activations = 0;
    InitCallback onComplete;
    HideCallback onHide;
};

class SocialSDKTest : public EngineFixture {
protected:
    // The test keeps its own pointer to the service that it hands over, to drive the callbacks and
    // read the counters.
    SocialSDKTest() {
        social_ = std::make_shared<ScriptedSocial>();
        engine::Social::setService(social_);
    }

    std::shared_ptr<ScriptedSocial> social_;
};

// With the service already up, initialize() must not be called again; the activation is reported
// within InitSDK() itself.
TEST_F(SocialSDKTest, AnInitialisedServiceGetsTheActivationAtOnce) {
    social_->initialized = true;
    front::SocialSDK::InitSDK();
    EXPECT_EQ(social_->initializeCalls, 0);
    EXPECT_EQ(social_->activations, 1);
}

TEST_F(SocialSDKTest, TheCompletionReportsTheActivationOrTheFailure) {
    front::SocialSDK::InitSDK();
    ASSERT_EQ(social_->initializeCalls, 1);
    EXPECT_EQ(social_->activations, 0);

    // The callback carries no result, so the code under test has to ask isInitialized(), which is
    // still false here.
    social_->onComplete();  // initialisation failed
    EXPECT_EQ(social_->activations, 0);
    EXPECT_TRUE(log_.contains(engine::LogType::Log, "Failed to Initialize the Social SDK"));

    // The same callback run again after the flag is set now takes the success path, which gives
    // the single activation.
    social_->initialized = true;
    social_->onComplete();
    EXPECT_EQ(social_->activations, 1);

    social_->onHide(false);
    social_->onHide(true);
    EXPECT_TRUE(log_.contains(engine::LogType::Log, "SocialSDK is False"));
    EXPECT_TRUE(log_.contains(engine::LogType::Log, "SocialSDK is True"));
}

TEST_F(SocialSDKTest, OnTheDesktopServiceTheFirstStartInitialisesAndLaterOnesOnlyActivate) {
    auto desktop = std::make_shared<engine::DesktopSocial>();
    // Takes the place of the scripted service from the fixture.
    engine::Social::setService(desktop);
    front::SocialSDK::InitSDK();
    EXPECT_EQ(desktop->activationCount(), 0);
    // The desktop service completes its initialisation in a later frame, not inside initialize(),
    // so the count is 0 until this step. The second InitSDK() needs no step, and the initialising
    // line stays at one.
    step();
    EXPECT_EQ(desktop->activationCount(), 1);
    front::SocialSDK::InitSDK();
    EXPECT_EQ(desktop->activationCount(), 2);
    EXPECT_EQ(log_.count(engine::LogType::Log, "social: initialising"), 1);
    desktop->setGameShown(false);
    EXPECT_TRUE(log_.contains(engine::LogType::Log, "SocialSDK is False"));
}

}  // namespace
}  // namespace lframe::test
