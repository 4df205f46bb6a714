// The tip's fade: in, straight back out, and back in when asked again.
#include <gtest/gtest.h>

#include "LoadingScreenFixture.h"

namespace lframe::test {
namespace {

class UIFadeTest : public LoadingScreenFixture {
protected:
    void SetUp() override {
        load();
        step();
    }
    [[nodiscard]] engine::CanvasGroup& group() const {
        return *part("Tips").getComponent<engine::CanvasGroup>();
    }
    /// Frames of 1/60 s until `done` holds; -1 after 1000 frames.
    template <class Done>
    int framesUntil(Done done) {
        for (int frames = 1; frames <= 1000; ++frames) {
            step();
            if (done()) return frames;
        }
        return -1;
    }
};

TEST_F(UIFadeTest, OneShowRisesToFullOpacityAndSinksBackWithoutAnotherCall) {
    EXPECT_EQ(front::UIFade::Instance(), &tip());
    tip().UIShow();
    EXPECT_TRUE(group().blocksRaycasts);
    // Full opacity is reached, and the fade-out begins, in the same frame.
    EXPECT_EQ(framesUntil([&] { return tip().isFade; }), 44);
    EXPECT_FALSE(tip().isShow);
    EXPECT_GT(group().alpha(), 0.9f);
    // 59 steps down in all: the first was taken in that same frame.
    EXPECT_EQ(framesUntil([&] { return group().alpha() == 0.0f; }), 58);
    EXPECT_FALSE(tip().isShow);
    EXPECT_FALSE(tip().isFade);
    EXPECT_TRUE(group().blocksRaycasts);  // until UIHide

    tip().UIHide();
    EXPECT_FALSE(group().blocksRaycasts);
    EXPECT_EQ(tip().alpha, 0.0f);
}

TEST_F(UIFadeTest, AShowWhileFadingOutTurnsBackToFadingIn) {
    tip().UIShow();
    ASSERT_GT(framesUntil([&] { return tip().isFade; }), 0);
    step(1.0 / 60, 10);
    const float sinking = group().alpha();
    ASSERT_LT(sinking, 1.0f);
    tip().UIShow();
    step();
    EXPECT_GT(group().alpha(), sinking);
    EXPECT_TRUE(tip().isShow);
    EXPECT_GT(framesUntil([&] { return !tip().isShow; }), 0);
}

}  // namespace
}  // namespace lframe::test
