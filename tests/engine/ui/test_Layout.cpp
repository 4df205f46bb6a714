// Layout: the grid's preferred sizes and cell placement, marked rebuilds in the frame's canvas
// update, forced rebuilds, and the sizes texts and layout elements report.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Text.h"

namespace lframe::test {
namespace {

class LayoutTest : public UiFixture {
protected:
    engine::GridLayoutGroup& makeGrid(int children, glm::vec2 size = {1000, 1000}) {
        auto& canvas = makeCanvas("Canvas");
        auto& content = makeRect("Content", canvas.sceneObject(), size);
        auto& grid = *content.sceneObject().addComponent<engine::GridLayoutGroup>();
        grid.setCellSize({100, 100});
        grid.setSpacing({5, 5});
        for (int i = 0; i < children; ++i)
            makeImage("Item" + std::to_string(i), content.sceneObject(), {10, 10});
        return grid;
    }
    static glm::vec2 preferred(engine::GridLayoutGroup& grid) {
        engine::RectTransform& rect = grid.rectTransform();
        engine::LayoutUtility::calculateLayoutInput(rect);
        return {engine::LayoutUtility::preferredSize(rect, engine::RectAxis::Horizontal),
                engine::LayoutUtility::preferredSize(rect, engine::RectAxis::Vertical)};
    }
};

TEST_F(LayoutTest, GridPreferredSizes) {
    struct Case {
        engine::GridConstraint constraint;
        int count;
        int children;
        engine::RectOffset padding;
        glm::vec2 preferred;
    };
    const Case cases[] = {
        {engine::GridConstraint::FixedColumnCount, 3, 7, {}, {310, 310}},
        {engine::GridConstraint::FixedColumnCount, 3, 7, {10, 20, 5, 15}, {340, 330}},
        {engine::GridConstraint::FixedRowCount, 2, 7, {}, {415, 205}},
        {engine::GridConstraint::FixedColumnCount, 4, 0, {3, 3, 4, 4}, {421, 8}},
        // Flexible: ceil(sqrt(7)) = 3 columns preferred; the height follows the 1000-wide rect,
        // where 9 columns fit: one row.
        {engine::GridConstraint::Flexible, 1, 7, {}, {310, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.constraint)) + "/" +
                     std::to_string(c.count) + "/" + std::to_string(c.children));
        auto& grid = makeGrid(c.children);
        grid.setConstraint(c.constraint);
        grid.setConstraintCount(c.count);
        grid.setPadding(c.padding);
        EXPECT_EQ(preferred(grid), c.preferred);
        engine::destroyImmediate(*grid.sceneObject().parent());
    }
}

TEST_F(LayoutTest, GridPlacesChildrenInCellsFromTheUpperLeft) {
    auto& grid = makeGrid(5, {400, 400});
    grid.setConstraint(engine::GridConstraint::FixedColumnCount);
    grid.setConstraintCount(3);
    grid.setPadding({10, 0, 20, 0});
    engine::LayoutRebuilder::forceRebuildLayoutImmediate(grid.rectTransform());
    // Cell centres from the content's upper-left corner (-200, 200): x = 10 + 50 + 105 col,
    // y = -(20 + 50 + 105 row).
    const glm::vec2 expected[] = {{-140, 130}, {-35, 130}, {70, 130}, {-140, 25}, {-35, 25}};
    for (int i = 0; i < 5; ++i) {
        auto* item = grid.sceneObject()
                         .transform()
                         .child(i)
                         .sceneObject()
                         .getComponent<engine::RectTransform>();
        EXPECT_EQ(item->sizeDelta(), glm::vec2(100, 100)) << i;
        EXPECT_EQ(glm::vec2(item->transform().localPosition()), expected[i]) << i;
    }
    grid.setStartCorner(engine::GridCorner::UpperRight);
    grid.setChildAlignment(engine::TextAlignment::UpperCenter);
    engine::LayoutRebuilder::forceRebuildLayoutImmediate(grid.rectTransform());
    auto* first =
        grid.sceneObject().transform().child(0).sceneObject().getComponent<engine::RectTransform>();
    // Three columns of 310 centred in 390 (the width less the left padding): first at the right.
    EXPECT_FLOAT_EQ(first->transform().localPosition().x, -200 + 10 + 40 + 210 + 50);
}

TEST_F(LayoutTest, AMarkedLayoutIsRebuiltInTheFramesCanvasUpdate) {
    auto& grid = makeGrid(4, {400, 400});
    grid.setConstraint(engine::GridConstraint::FixedColumnCount);
    step();
    auto& second = *grid.sceneObject()
                        .transform()
                        .child(1)
                        .sceneObject()
                        .getComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(second.transform().localPosition().x, -200 + 105 + 50);

    grid.setCellSize({50, 50});                  // one size change marks the grid
    EXPECT_FLOAT_EQ(second.sizeDelta().x, 100);  // not yet: the rebuild waits for the frame
    step();
    EXPECT_EQ(second.sizeDelta(), glm::vec2(50, 50));
    EXPECT_FLOAT_EQ(second.transform().localPosition().x, -200 + 55 + 25);

    // A child that goes inactive leaves the grid at the next update; the others close up.
    grid.sceneObject().transform().child(0).sceneObject().setActive(false);
    step();
    EXPECT_FLOAT_EQ(second.transform().localPosition().x, -200 + 25);
}

TEST_F(LayoutTest, TextsReportTheirSizeAndLayoutElementsOverrideIt) {
    auto& canvas = makeCanvas("Canvas");
    auto& rect = makeRect("Label", canvas.sceneObject(), {60, 20});
    auto& label = *rect.sceneObject().addComponent<engine::Text>();
    label.setFontSize(20);
    label.setText("one two three four");
    engine::LayoutUtility::calculateLayoutInput(rect);
    const float oneLine = engine::LayoutUtility::preferredSize(rect, engine::RectAxis::Horizontal);
    const float wrapped = engine::LayoutUtility::preferredSize(rect, engine::RectAxis::Vertical);
    EXPECT_GT(oneLine, 60.0f);
    EXPECT_GT(wrapped, 2 * 20.0f);  // wrapped to 60 units it takes several lines

    rect.setSizeDelta({oneLine + 1, 20});
    engine::LayoutUtility::calculateLayoutInput(rect);
    EXPECT_LT(engine::LayoutUtility::preferredSize(rect, engine::RectAxis::Vertical), wrapped);

    auto& element = *rect.sceneObject().addComponent<engine::LayoutElement>();
    element.preferredWidthValue = 33;
    EXPECT_FLOAT_EQ(engine::LayoutUtility::preferredSize(rect, engine::RectAxis::Horizontal), 33);
    element.minWidthValue = 50;  // the preferred size is never below the min size
    EXPECT_FLOAT_EQ(engine::LayoutUtility::preferredSize(rect, engine::RectAxis::Horizontal), 50);
}

TEST_F(LayoutTest, AChangedTextRebuildsTheGridItSitsIn) {
    auto& canvas = makeCanvas("Canvas");
    auto& content = makeRect("Content", canvas.sceneObject(), {400, 400});
    auto& grid = *content.sceneObject().addComponent<engine::GridLayoutGroup>();
    grid.setConstraint(engine::GridConstraint::FixedColumnCount);
    grid.setConstraintCount(1);
    auto& item = makeRect("Item", content.sceneObject(), {1, 1});
    auto& label = *item.sceneObject().addComponent<engine::Text>();
    step();
    EXPECT_EQ(item.sizeDelta(), glm::vec2(100, 100));
    item.setSizeDelta({1, 1});  // code disturbs what the grid controls
    label.setText("changed");   // the label marks the layout root above it: the grid
    step();
    EXPECT_EQ(item.sizeDelta(), glm::vec2(100, 100));
}

}  // namespace
}  // namespace lframe::test
