// The desktop social back-end: initialisation on the next frame, activation and the hide callback.
#include "engine/services/DesktopSocial.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

class DesktopSocialTest : public EngineFixture {};

TEST_F(DesktopSocialTest, InitialisationCompletesOnTheNextFrameWithTheLatestCallbacks) {
    engine::DesktopSocial social;
    int firstCalls = 0;
    int secondCalls = 0;
    social.initialize([&] { ++firstCalls; }, nullptr);
    social.initialize([&] { ++secondCalls; }, nullptr);  // pending: only the callbacks change
    EXPECT_FALSE(social.isInitialized());
    EXPECT_EQ(log_.count(engine::LogType::Log, "social: initialising"), 1);

    step();
    EXPECT_TRUE(social.isInitialized());
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(log_.count(engine::LogType::Log, "social: initialised"), 1);
    step();
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(DesktopSocialTest, ActivationsAndTheGameViewAreRecordedInTheLog) {
    engine::DesktopSocial social;
    std::vector<bool> shown;
    social.initialize(nullptr, [&](bool isGameShown) { shown.push_back(isGameShown); });
    social.setGameShown(false);  // before initialisation: nothing to tell
    step();
    social.setGameShown(false);
    social.setGameShown(true);
    social.activateApp();

    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_EQ(social.activationCount(), 1);
    EXPECT_EQ(
        log_.texts(engine::LogType::Log),
        (std::vector<std::string>{
            "social: initialising", "social: initialised", "social: the game's view is hidden",
            "social: the game's view is shown", "social: app activation reported"}));
}

TEST(DesktopSocialWithoutEngine, InitialisationCompletesAtOnce) {
    engine::DesktopSocial social;
    bool completed = false;
    social.initialize([&] { completed = true; }, nullptr);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(social.isInitialized());
}

}  // namespace
}  // namespace lframe::test
