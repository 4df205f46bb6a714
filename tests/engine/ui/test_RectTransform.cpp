// Rect transforms: rects and positions from anchors, pivots and sizes, and how they follow the
// parent's rect and moves made through the Transform.
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace lframe::test {
namespace {

// These tests set anchors, pivots, sizes and positions and check the rects, local positions and
// world corners that follow. Apart from the one that moves a rect to another parent, they work
// under the single parent rect that parent() supplies. No canvas and no step() are involved:
// results are read straight after the setters, so they have to be current by then.
class RectTransformTest : public UiFixture {
protected:
    // A 400 x 200 parent whose pivot sits at its lower-left corner: its rect is (0, 0, 400, 200).
    engine::RectTransform& parent() {
        // Created on first use and then reused, so a test can call parent() repeatedly and resize
        // the same object. GoogleTest makes a new fixture for each test, so the pointer starts out
        // null every time.
        if (parent_ == nullptr) {
            auto object = engine::SceneObject::create("Parent");
            parent_ = object->addComponent<engine::RectTransform>().get();
            parent_->setPivot({0, 0});
            parent_->setSizeDelta({400, 200});
        }
        return *parent_;
    }
    // Only a reference to the component; the fixture doesn't delete it.
    engine::RectTransform* parent_ = nullptr;
};

struct Placement {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    // Relative to the rect's own pivot, so its corner is negative unless the pivot is at the lower
    // left.
    engine::Rect rect;
    // Where the pivot lies in the parent's space, measured from the parent's lower-left corner.
    glm::vec2 local;
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheRectAndTheLocalPosition) {
    // The size is the span between the anchors plus sizeDelta: stretched with margins, 400 - 20 =
    // 380 and 200 - 40 = 160. The position is the anchor point plus the anchored offset: in the
    // upper right corner, (400, 200) + (-10, -10) = (390, 190).
    const Placement cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {-50, -25, 100, 50},
         {200, 100}},
        {"upper right corner, moved in",
         {1, 1},
         {1, 1},
         {1, 1},
         {80, 40},
         {-10, -10},
         {-80, -40, 80, 40},
         {390, 190}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -40},
         {0, 0},
         {-190, -80, 380, 160},
         {200, 100}},
        {"stretched across the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 30},
         {0, 0},
         {-200, -30, 400, 30},
         {200, 200}},
        {"lower left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {5, 7}, {0, 0, 10, 10}, {5, 7}},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.name);
        auto& rect = UiFixture::makeRect(c.name, parent().sceneObject());
        rect.setAnchorMin(c.anchorMin);
        rect.setAnchorMax(c.anchorMax);
        rect.setPivot(c.pivot);
        rect.setSizeDelta(c.sizeDelta);
        rect.setAnchoredPosition(c.anchored);
        EXPECT_EQ(rect.rect(), c.rect);
        EXPECT_FLOAT_EQ(rect.transform().localPosition().x, c.local.x);
        EXPECT_FLOAT_EQ(rect.transform().localPosition().y, c.local.y);
        EXPECT_EQ(rect.anchoredPosition(), c.anchored);
    }
}

TEST_F(RectTransformTest, AChildKeepsItsAnchoredPlaceWhenTheParentResizes) {
    auto& corner = makeRect("Corner", parent().sceneObject(), {80, 40}, {-10, -10});
    corner.setAnchorMin({1, 1});
    corner.setAnchorMax({1, 1});
    corner.setPivot({1, 1});
    corner.setAnchoredPosition({-10, -10});
    auto& fill = makeRect("Fill", parent().sceneObject(), {0, 0});
    fill.setAnchorMin({0, 0});
    fill.setAnchorMax({1, 1});

    // The corner rect stays 10 inside the new corner, at (790, 590). The other one has a sizeDelta
    // of zero between full anchors, so it takes the parent's whole size.
    parent().setSizeDelta({800, 600});

    EXPECT_EQ(corner.anchoredPosition(), glm::vec2(-10, -10));
    EXPECT_FLOAT_EQ(corner.transform().localPosition().x, 790);
    EXPECT_FLOAT_EQ(corner.transform().localPosition().y, 590);
    EXPECT_EQ(fill.rect(), (engine::Rect{-400, -300, 800, 600}));
}

TEST_F(RectTransformTest, AMoveThroughTheTransformMovesTheAnchoredPosition) {
    auto& rect = makeRect("Box", parent().sceneObject(), {100, 100}, {0, 0});
    rect.transform().setLocalPosition({250, 130, 5});
    // The box is anchored to the parent's centre, (200, 100), so a local position of (250, 130)
    // lies (50, 30) away from it.
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(50, 30));
    EXPECT_FLOAT_EQ(rect.anchoredPosition3D().z, 5);
    // And it is kept from then on when the parent changes.
    parent().setSizeDelta({600, 200});
    // The centre moves to x = 300 in the wider parent, and the offset of 50 is added to it.
    EXPECT_FLOAT_EQ(rect.transform().localPosition().x, 350);
}

TEST_F(RectTransformTest, OffsetsMoveOneEdgeAndKeepTheOther) {
    auto& rect = makeRect("Box", parent().sceneObject(), {100, 100}, {0, 0});
    rect.setOffsetMin({-60, -50});  // the lower-left corner 10 further out on x
    // The box spanned -50 to 50 on x. With the left edge at -60 and the right one kept at 50 it is
    // 110 wide, so its centre shifts as well.
    EXPECT_EQ(rect.sizeDelta(), glm::vec2(110, 100));
    EXPECT_EQ(rect.offsetMax(), glm::vec2(50, 50));
    rect.setSizeWithCurrentAnchors(engine::RectAxis::Vertical, 30);
    EXPECT_FLOAT_EQ(rect.rect().height, 30);
}

TEST_F(RectTransformTest, AReparentedRectKeepsItsPlaceAndTakesTheNewParentsAnchors) {
    auto& rect = makeRect("Box", parent().sceneObject(), {100, 100}, {20, 0});
    // Taken before the move as the value to compare with: the parent's centre plus the offset,
    // (220, 100).
    const glm::vec3 world = rect.transform().position();
    auto other = engine::SceneObject::create("Other");
    auto& otherRect = *other->addComponent<engine::RectTransform>();
    otherRect.setSizeDelta({50, 50});
    // The `true` asks for the world position to be kept, so the anchored position has to change
    // from (20, 0) to make up for the new parent.
    rect.transform().setParent(&other->transform(), true);
    EXPECT_EQ(rect.transform().position(), world);
    // Other's rect is centred on its pivot, so the anchor reference is its origin.
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(world));
}

TEST_F(RectTransformTest, WorldCornersFollowScaleAndPlacement) {
    auto& rect = makeRect("Box", parent().sceneObject(), {100, 50}, {0, 0});
    parent().transform().setLocalScale({2, 2, 1});
    const auto corners = rect.worldCorners();
    // The box's centre at (200, 100) and its size are both doubled: a 200 × 100 box around (400,
    // 200). Corner 0 is the lower left and corner 2 the upper right.
    EXPECT_EQ(corners[0], glm::vec3(300, 150, 0));
    EXPECT_EQ(corners[2], glm::vec3(500, 250, 0));
}

}  // namespace
}  // namespace lframe::test
