// The button helper through real presses on the manual clock: the click lock, press-and-hold
// with repeat, and how the two share one timer; set up by the button helpers that add it.
#include <vector>

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "engine/log/LogCapture.h"
#include "ui/LButtonActionHelper.h"
#include "ui/LFrameExtension_Widgets.h"

namespace lframe::test {
namespace {

constexpr glm::vec2 kOnButton{400, 300};

class LButtonActionHelperTest : public WidgetFixture {
protected:
    LButtonActionHelperTest() : button_(MakeButton("Buy")) { step(); }

    struct Hold {
        bool held;
        double at;  // seconds since the press
    };

    /// Presses the button, keeps it down for `seconds` in frames of 10 ms, releases it.
    void PressFor(double seconds) {
        Input().pressMouse(kOnButton);
        step(0.01);
        pressedAt_ = Now();
        while (Now() - pressedAt_ < seconds - 1e-6) step(0.01);
        Input().releaseMouse(kOnButton);
        step(0.01);
    }
    void Tap() {
        Input().pressMouse(kOnButton);
        step(0.01);
        Input().releaseMouse(kOnButton);
        step(0.01);
    }
    void HoldOn(float wait, float interval) {
        LFrameExtension::SetButtonOnHold(
            &button_,
            [this](bool held) {
                holds_.push_back({held, Now() - pressedAt_});
            },
            wait, interval);
    }

    engine::Button& button_;
    std::vector<Hold> holds_;
    double pressedAt_ = 0.0;
};

TEST_F(LButtonActionHelperTest, AHoldReportsAtTheDelayThenEveryIntervalAndEndsOnRelease) {
    HoldOn(0.5f, 0.1f);
    PressFor(0.75);
    ASSERT_EQ(holds_.size(), 4u);
    const double expected[] = {0.5, 0.6, 0.7};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(holds_[i].held);
        EXPECT_NEAR(holds_[i].at, expected[i], 0.011) << i;
    }
    EXPECT_FALSE(holds_[3].held);
    EXPECT_NEAR(holds_[3].at, 0.75, 0.011);

    step(0.01, 50);  // the repeat ended with the release
    EXPECT_EQ(holds_.size(), 4u);
}

TEST_F(LButtonActionHelperTest, APressShorterThanTheDelayGivesNothingAndNoRepeatGivesOnePair) {
    HoldOn(0.5f, 0.1f);
    PressFor(0.3);
    step(0.01, 60);
    EXPECT_TRUE(holds_.empty());

    HoldOn(0.5f, 0.0f);
    PressFor(1.0);
    ASSERT_EQ(holds_.size(), 2u);
    EXPECT_TRUE(holds_[0].held);
    EXPECT_FALSE(holds_[1].held);
}

TEST_F(LButtonActionHelperTest, SafeClicksLockTheButtonAndATapDuringTheLockDoesNotKillIt) {
    int clicks = 0;
    int others = 0;
    button_.onClick.addListener([&others] { ++others; });
    LButtonActionHelper* helper = LFrameExtension::SetButtonClickSafe(
        &button_, [&clicks] { ++clicks; }, 0.5f);
    ASSERT_NE(helper, nullptr);
    helper->waitSecondHold = 0.3f;  // taps are no holds
    std::vector<bool> holds;
    helper->holdAction = [&holds](bool held) { holds.push_back(held); };
    EXPECT_EQ(others, 0);  // the earlier run-time handler is gone

    Tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button_.interactable());
    const double lockedAt = Now();

    step(0.1);
    Tap();  // within the lock: no click, and the release leaves the lock running
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(holds.empty());
    while (Now() - lockedAt < 0.49) step(0.01);
    EXPECT_FALSE(button_.interactable());
    step(0.02);
    EXPECT_TRUE(button_.interactable());

    Tap();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(holds.empty());
}

TEST_F(LButtonActionHelperTest, TheHelpersFindTheHelperAlreadyThereAndIgnoreAnAbsentButton) {
    LButtonActionHelper* first = LFrameExtension::SetButtonClickSafe(
        &button_, [] {}, 0.2f);
    LButtonActionHelper* second = LFrameExtension::SetButtonOnHold(&button_, {}, 0.4f, 0.1f);
    EXPECT_EQ(first, second);
    EXPECT_FLOAT_EQ(second->waitSecondClick, 0.2f);
    EXPECT_FLOAT_EQ(second->waitSecondHold, 0.4f);
    EXPECT_EQ(button_.sceneObject().getComponents<LButtonActionHelper>().size(), 1u);

    EXPECT_EQ(LFrameExtension::SetButtonClickSafe(
                  nullptr, [] {}, 0.2f),
              nullptr);
    EXPECT_EQ(LFrameExtension::SetButtonOnHold(nullptr, {}, 0.4f, 0.1f), nullptr);
}

}  // namespace
}  // namespace lframe::test
