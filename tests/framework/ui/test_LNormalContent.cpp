// The list base on a slot list: loading by widget id, binding data before and after loading,
// clones without a widget, a second load, and the failures.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "ui/LNormalContent.h"

namespace lframe::test {
namespace {

class LNormalContentTest : public ContentFixture {
protected:
    /// A slot list in the scroll view's content with `slots` empty slot objects.
    LNormalContent& MakeSlots(int slots) {
        MakeScrollView(true);
        for (int i = 0; i < slots; ++i)
            slots_.push_back(
                engine::SceneObject::create("Slot" + std::to_string(i), &content_->sceneObject())
                    .get());
        content_->sceneObject().setActive(false);
        auto& list = *content_->sceneObject().addComponent<LNormalContent>();
        list.ContentRect = content_;
        content_->sceneObject().setActive(true);
        RunFrame();  // the slots are collected before the first frame
        return list;
    }

    std::vector<engine::SceneObject*> slots_;
};

TEST_F(LNormalContentTest, WidgetsFillTheEmptySlotsInOrderAndShowTheDataBoundBeforehand) {
    LNormalContent& list = MakeSlots(5);
    std::vector<int> loaded;
    list.OnWidgetLoad = [&loaded](LBase_Widget& w) { loaded.push_back(w.dataIndex()); };
    const std::vector<int> data{40, 41};
    ASSERT_TRUE(list.UpdateContentData(&data));
    list.SetWidgetId(CellId, 3);
    EXPECT_EQ(list.widgetSize, 3);
    RunUntilWidgets(list, 3);

    ASSERT_EQ(list.mWidgets.size(), 3u);
    EXPECT_EQ(loaded, (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        auto& cell = static_cast<CellWidget&>(*list.mWidgets[static_cast<std::size_t>(i)]);
        EXPECT_EQ(cell.transform().parent(), &slots_[static_cast<std::size_t>(i)]->transform());
        EXPECT_EQ(cell.dataIndex(), i);
        // two items: the third widget has none and is switched off, as object and as form
        EXPECT_EQ(cell.sceneObject().activeSelf(), i < 2);
        EXPECT_EQ(cell.m_IsBehaviourEnable, i < 2);
        if (i < 2) {
            EXPECT_EQ(cell.shown, data[static_cast<std::size_t>(i)]);
        }
    }
    EXPECT_EQ(slots_[3]->transform().childCount(), 0u);

    // data bound later reaches the widgets at once; an absent list changes nothing
    const std::vector<int> more{7, 8, 9};
    ASSERT_TRUE(list.UpdateContentData(&more));
    EXPECT_TRUE(list.mWidgets[2]->sceneObject().activeSelf());
    EXPECT_EQ(static_cast<CellWidget&>(*list.mWidgets[2]).shown, 9);
    EXPECT_FALSE(list.UpdateContentData(static_cast<const std::vector<int>*>(nullptr)));
    EXPECT_EQ(list.DataCount(), 3);
}

TEST_F(LNormalContentTest, ASecondLoadReplacesTheFirstAndTheListListensToItsViewOnce) {
    LNormalContent& list = MakeSlots(4);
    const std::size_t listenersBefore = scroll_->onValueChanged.listenerCount();
    list.SetWidgetId(CellId, 2);
    RunUntilWidgets(list, 2);
    std::vector<engine::Ref<LBase_Widget>> first = list.mWidgets;

    list.SetWidgetId(CellId, 3);
    for (const auto& w : first) EXPECT_FALSE(w) << "the earlier widgets go at once";
    RunUntilWidgets(list, 3);
    EXPECT_EQ(list.mWidgets.size(), 3u);
    EXPECT_EQ(CellsUnder(content_->sceneObject()).size(), 3u);
    // the freed slots took the new widgets, in order
    for (std::size_t i = 0; i < slots_.size(); ++i)
        EXPECT_EQ(slots_[i]->transform().childCount(), i < 3 ? 1u : 0u) << i;
    EXPECT_EQ(scroll_->onValueChanged.listenerCount(), listenersBefore + 1);

    // Init twice before the first load ends: the first load is stopped, one set is made.
    list.SetWidgetId(CellId, 1);
    list.SetWidgetId(CellId, 2);
    RunUntilWidgets(list, 2);
    for (int i = 0; i < 5; ++i) RunFrame();
    EXPECT_EQ(CellsUnder(content_->sceneObject()).size(), 2u);
    EXPECT_EQ(scroll_->onValueChanged.listenerCount(), listenersBefore + 1);
}

TEST_F(LNormalContentTest, ClonesWithoutAWidgetArePlacedButNotTracked) {
    LNormalContent& list = MakeSlots(2);
    list.SetWidgetId(PlainId, 2);
    for (int i = 0; i < 10; ++i) RunFrame();
    EXPECT_TRUE(list.mWidgets.empty());
    EXPECT_EQ(slots_[0]->transform().childCount(), 1u);
    EXPECT_EQ(slots_[1]->transform().childCount(), 1u);
}

TEST_F(LNormalContentTest, TheListFindsItsScrollViewAndCanLockIt) {
    MakeScrollView(true);
    content_->sceneObject().setActive(false);
    auto& list = *content_->sceneObject().addComponent<LNormalContent>();
    list.ContentRect = content_;
    list.IsLimitScroll = true;
    content_->sceneObject().setActive(true);
    EXPECT_EQ(list.mScroll.get(), scroll_);
    EXPECT_EQ(list.mScrollRect.get(), view_);
    EXPECT_FALSE(scroll_->enabled());
}

TEST_F(LNormalContentTest, WithoutContentOrWidgetIdTheListLogsAndLoadsNothing) {
    auto object = engine::SceneObject::create("NoContent", canvas_);
    auto& bare = *object->addComponent<LNormalContent>();
    EXPECT_FALSE(bare.enabled());
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "ContentRect not set"));

    LNormalContent& list = MakeSlots(2);
    log_.clear();
    list.Init(2);  // WidgetId still 0
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, "[ErrorStack]"));
    for (int i = 0; i < 10; ++i) RunFrame();
    EXPECT_TRUE(list.mWidgets.empty());
    EXPECT_EQ(slots_[0]->transform().childCount(), 0u);
}

}  // namespace
}  // namespace lframe::test
