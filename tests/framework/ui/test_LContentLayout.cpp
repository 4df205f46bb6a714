// The grid lists: grids stacked along the scroll direction with the content sized to them and
// widgets without data told so, and a row spread evenly across its content.
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "engine/ui/GridLayoutGroup.h"
#include "ui/LContentLayout.h"
#include "ui/LContentLayout_Center.h"

namespace lframe::test {
namespace {

using LContentLayoutTest = ContentFixture;

// Makes a grid of 100 x 50 cells with a fixed number of columns, so its height follows from the
// number of children.
engine::GridLayoutGroup& MakeGrid(engine::SceneObject& parent, const char* name, int columns) {
    auto object = engine::SceneObject::create(name, &parent);
    // pinned at the content's top-left, as stacked grids are
    auto& rect = *object->addComponent<engine::RectTransform>();
    rect.setAnchorMin({0, 1});
    rect.setAnchorMax({0, 1});
    rect.setPivot({0, 1});
    auto& grid = *object->addComponent<engine::GridLayoutGroup>();
    grid.setCellSize({100, 50});
    grid.setConstraint(engine::GridConstraint::FixedColumnCount);
    grid.setConstraintCount(columns);
    return grid;
}

TEST_F(LContentLayoutTest, GridsStackDownAVerticalListAndSizeItsContent) {
    MakeScrollView(true);
    engine::GridLayoutGroup& top = MakeGrid(content_->sceneObject(), "Top", 2);
    engine::GridLayoutGroup& bottom = MakeGrid(content_->sceneObject(), "Bottom", 3);
    // Three children in two columns need a second row, only half filled, which still counts with
    // its full height.
    for (int i = 0; i < 3; ++i)
        engine::SceneObject::create("A", &top.sceneObject())->addComponent<engine::RectTransform>();
    for (int i = 0; i < 2; ++i)
        engine::SceneObject::create("B", &bottom.sceneObject())
            ->addComponent<engine::RectTransform>();
    // Kept inactive while the component is added, so that ContentRect is set before the list's
    // creation hook runs.
    content_->sceneObject().setActive(false);
    auto& list = *content_->sceneObject().addComponent<LContentLayout>();
    list.ContentRect = content_;
    content_->sceneObject().setActive(true);
    // Two items for three widgets leave the last widget without data.
    const std::vector<int> data{1, 2};
    list.UpdateContentData(&data);
    list.SetWidgetId(CellId, 3);
    // The widgets do not exist right after SetWidgetId; frames have to run until all three are
    // there.
    RunUntilWidgets(list, 3);

    ASSERT_EQ(list.GridLayouts.size(), 2u);
    // top: 2 columns, 2 rows of 50; bottom: 3 columns, 1 row
    EXPECT_EQ(top.transform().localPosition(), glm::vec3(0, 0, 0));
    // Starts where the first grid ends, 2 x 50 = 100 down; y is negative because it points up.
    EXPECT_EQ(bottom.transform().localPosition(), glm::vec3(0, -100, 0));
    // The width is that of the wider grid, 3 x 100, while the heights add up: 100 + 50.
    EXPECT_EQ(content_->sizeDelta(), glm::vec2(300, 150));

    for (int i = 0; i < 3; ++i) {
        auto& cell = static_cast<CellWidget&>(*list.mWidgets[static_cast<std::size_t>(i)]);
        EXPECT_EQ(cell.sceneObject().activeSelf(), i < 2);
        // Widgets 0 and 1 have items and get no call; widget 2 is told once that it has none and
        // is switched off.
        EXPECT_EQ(cell.invalids, i < 2 ? 0 : 1);
        EXPECT_TRUE(cell.m_IsBehaviourEnable);  // the form state is not touched
    }
    // The widget at index 1 shows the item stored there, 2, not its own index.
    EXPECT_EQ(static_cast<CellWidget&>(*list.mWidgets[1]).shown, 2);
}

TEST_F(LContentLayoutTest, ACentredRowSharesTheContentWidthBetweenWidgetsAndGaps) {
    MakeScrollView(false);
    content_->setSizeDelta({1000, 300});
    content_->sceneObject().setActive(false);
    // Both values are set beforehand to show that the list replaces the horizontal spacing and
    // leaves the vertical one at 9.
    content_->sceneObject().addComponent<engine::GridLayoutGroup>()->setSpacing({7, 9});
    auto& list = *content_->sceneObject().addComponent<LContentLayout_Center>();
    list.ContentRect = content_;
    content_->sceneObject().setActive(true);
    list.SetWidgetId(WideId, 3);
    RunUntilWidgets(list, 3);
    ASSERT_TRUE(list.GridLayout);
    // Three widgets of 200 leave 400 of the 1000, shared by one gap more than there are widgets.
    EXPECT_EQ(list.GridLayout->spacing(), glm::vec2(100, 9));  // (1000 - 3 x 200) / 4
}

}  // namespace
}  // namespace lframe::test
