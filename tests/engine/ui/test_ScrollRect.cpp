// Scroll views on the manual clock: positions, value changed from the late update on a set and
// on a drag, the elastic spring, inertia and clamping.
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

namespace lframe::test {
namespace {

/// A 200 x 300 viewport in the middle of the screen with a 200 x 1000 content pinned at its
/// top: vertical scrolling over 700 units.
class ScrollRectTest : public UiFixture {
protected:
    ScrollRectTest() {
        auto& canvas = makeCanvas("Canvas");
        auto& view = makeRect("View", canvas.sceneObject(), {200, 300});
        scroll_ = view.sceneObject().addComponent<engine::ScrollRect>().get();
        content_ = &makeRect("Content", view.sceneObject(), {200, 1000});
        content_->setAnchorMin({0, 1});
        content_->setAnchorMax({1, 1});
        content_->setPivot({0.5f, 1});
        content_->setSizeDelta({0, 1000});
        content_->setAnchoredPosition({0, 0});
        scroll_->content = content_;
        scroll_->viewport = &view;
        scroll_->horizontal = false;
        scroll_->onValueChanged.addListener([this](glm::vec2 p) { changes_.push_back(p.y); });
        step();
    }
    engine::ScrollRect* scroll_ = nullptr;
    engine::RectTransform* content_ = nullptr;
    std::vector<float> changes_;
};

TEST_F(ScrollRectTest, TheDefaultsAreDocumentedOnes) {
    EXPECT_EQ(scroll_->movementType, engine::MovementType::Elastic);
    EXPECT_FLOAT_EQ(scroll_->elasticity, 0.1f);
    EXPECT_TRUE(scroll_->inertia);
    EXPECT_FLOAT_EQ(scroll_->decelerationRate, 0.135f);
    EXPECT_FLOAT_EQ(scroll_->scrollSensitivity, 1.0f);
}

TEST_F(ScrollRectTest, ASetPositionMovesAtOnceAndReportsFromTheNextLateUpdate) {
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1.0f);  // at the top
    step();
    EXPECT_TRUE(changes_.empty());  // nothing moved

    scroll_->setVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 700);
    EXPECT_TRUE(changes_.empty());
    step();
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_NEAR(changes_[0], 0.0f, 1e-5);
    step(1.0 / 60, 5);
    EXPECT_EQ(changes_.size(), 1u);  // once, not every frame

    scroll_->setVerticalNormalizedPosition(0.5f);
    step();
    ASSERT_EQ(changes_.size(), 2u);
    EXPECT_NEAR(changes_[1], 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 350);
}

TEST_F(ScrollRectTest, ADragMovesTheContentWithThePointerAndInertiaCarriesItOn) {
    ASSERT_TRUE(scroll_->beginDrag({400, 300}, nullptr));
    // Up 100 pixels over five frames: the content follows the pointer exactly.
    for (int i = 1; i <= 5; ++i) {
        scroll_->drag({400, 300 + 20.0f * i}, nullptr);
        step();
    }
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 100);
    EXPECT_EQ(changes_.size(), 5u);
    scroll_->endDrag();
    const float released = content_->anchoredPosition().y;
    const float speed = scroll_->velocity().y;
    EXPECT_GT(speed, 500.0f);  // 1200 units/s measured, smoothed in
    step();
    EXPECT_GT(content_->anchoredPosition().y, released);
    EXPECT_LT(scroll_->velocity().y, speed);
    step(1.0 / 60, 600);  // ten seconds: it comes to rest inside the range
    EXPECT_FLOAT_EQ(scroll_->velocity().y, 0.0f);
    const float rest = content_->anchoredPosition().y;
    EXPECT_GT(rest, released);
    EXPECT_LE(rest, 700.0f);
    const auto count = changes_.size();
    step();
    EXPECT_EQ(changes_.size(), count);
}

TEST_F(ScrollRectTest, ElasticContentPulledPastTheEdgeResistsAndSpringsBack) {
    scroll_->inertia = false;
    ASSERT_TRUE(scroll_->beginDrag({400, 300}, nullptr));
    scroll_->drag({400, 200}, nullptr);  // pull the top 100 down past the view's top
    const float pulled = content_->anchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -100.0f);  // resisting
    scroll_->endDrag();
    step(1.0 / 60, 60);  // one second is many times the 0.1 s spring
    EXPECT_NEAR(content_->anchoredPosition().y, 0.0f, 0.5f);

    scroll_->movementType = engine::MovementType::Clamped;
    ASSERT_TRUE(scroll_->beginDrag({400, 300}, nullptr));
    scroll_->drag({400, 200}, nullptr);
    EXPECT_NEAR(content_->anchoredPosition().y, 0.0f, 1e-3f);
}

TEST_F(ScrollRectTest, AScrollbarFollowsTheContentAndMovesIt) {
    auto& barObject = makeRect("Bar", *content_->sceneObject().parent()->parent(), {20, 300});
    auto& handle = makeRect("Handle", barObject.sceneObject());
    auto& bar = *barObject.sceneObject().addComponent<engine::Scrollbar>();
    bar.handleRect = &handle;
    bar.setDirection(engine::SlideDirection::BottomToTop);
    scroll_->verticalScrollbar = &bar;
    scroll_->setEnabled(false);
    scroll_->setEnabled(true);  // takes the scrollbar on
    scroll_->setVerticalNormalizedPosition(0.25f);
    step();
    EXPECT_NEAR(bar.value(), 0.25f, 1e-5);
    EXPECT_NEAR(bar.size(), 0.3f, 1e-5);
    bar.setValue(1.0f);
    EXPECT_NEAR(content_->anchoredPosition().y, 0.0f, 1e-3);
}

}  // namespace
}  // namespace lframe::test
