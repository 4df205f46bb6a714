// Item drags through scripted pointer input: the hand-over between an item and its scroll view
// decided by the first movement, drags outside any scroll view, and raycasts while dragged.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "ui/LDragHelper.h"

namespace lframe::test {
namespace {

class LDragHelperTest : public WidgetFixture {
protected:
    /// Replays a drag from `from` through `moves` (one frame each), released where it ended.
    void Drag(glm::vec2 from, const std::vector<glm::vec2>& moves) {
        const std::int64_t f = engine_->time().frameCount + 1;
        std::string script = fmt::format("frame {} press {} {}\n", f, from.x, from.y);
        glm::vec2 at = from;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            at = moves[i];
            script += fmt::format("frame {} move {} {}\n", f + 1 + i, at.x, at.y);
        }
        script += fmt::format("frame {} release {} {}\n", f + 1 + moves.size(), at.x, at.y);
        engine::InputScriptPlayer player(engine::InputScript::parse(script));
        Input().addFeed(player);
        step(1.0 / 60, static_cast<int>(moves.size()) + 3);
        Input().removeFeed(player);
    }

    /// Counts the item's callbacks.
    void Watch(LDragHelper& helper) {
        helper.OnBeginDrag = [this](engine::PointerEventData&) { ++begins_; };
        helper.OnDrag = [this](engine::PointerEventData&) { ++drags_; };
        helper.OnEndDrag = [this](engine::PointerEventData&) { ++ends_; };
    }

    int begins_ = 0;
    int drags_ = 0;
    int ends_ = 0;
};

TEST_F(LDragHelperTest, TheFirstMovementBeyondTheDistanceDecidesTheWholeDrag) {
    struct Case {
        const char* name;
        bool vertical;        // the view scrolls along y only, else along x only
        glm::vec2 firstMove;  // from the press
        bool itemDrag;
    };
    const Case cases[] = {
        {"vertical list, sideways first", true, {15, 0}, true},
        {"vertical list, along first", true, {0, 15}, false},
        {"horizontal list, up first", false, {0, 15}, true},
        {"horizontal list, along first", false, {-15, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begins_ = drags_ = ends_ = 0;
        // a 300 x 300 view in the middle of the screen, content 1000 long pinned at its start
        engine::RectTransform& view = MakeRect("View", {300, 300});
        auto& scroll = *view.sceneObject().addComponent<engine::ScrollRect>();
        engine::RectTransform& content = MakeRect("Content", {0, 0}, {0, 0}, &view.sceneObject());
        content.setAnchorMin({0, 1});
        content.setAnchorMax({0, 1});
        content.setPivot({0, 1});
        content.setSizeDelta(c.vertical ? glm::vec2(300, 1000) : glm::vec2(1000, 300));
        content.setAnchoredPosition({0, 0});
        scroll.content = &content;
        scroll.viewport = &view;
        scroll.vertical = c.vertical;
        scroll.horizontal = !c.vertical;
        scroll.inertia = false;
        // an item over the view's middle, inside the content
        engine::Image& item = MakeImage("Item", {100, 100}, {150, -150}, &content.sceneObject());
        item.rectTransform().setAnchorMin({0, 1});
        item.rectTransform().setAnchorMax({0, 1});
        auto& helper = *LDragHelper::AttachTo(item.sceneObject());
        helper.IsInScrollRect = true;
        helper.IsScrollLock = true;
        Watch(helper);
        step();
        ASSERT_EQ(helper.mScrollRect.get(), &scroll);

        const glm::vec2 press{400, 300};
        const glm::vec2 first = press + c.firstMove;
        // after the first step the pointer goes on along both axes, toward the content's end
        const glm::vec2 turn{-40, 40};
        Drag(press, {first, first + turn, first + 2.0f * turn, first + 3.0f * turn});

        EXPECT_EQ(begins_, 1);
        EXPECT_EQ(ends_, 1);
        const glm::vec2 moved = content.anchoredPosition();
        if (c.itemDrag) {
            EXPECT_EQ(drags_, 4);
            EXPECT_EQ(moved, glm::vec2(0, 0));
        } else {
            EXPECT_EQ(drags_, 0);
            EXPECT_GT(c.vertical ? moved.y : -moved.x, 10.0f);
        }
        EXPECT_FALSE(helper.isCrollLockX || helper.isCrollLockY);  // reset at the end
        engine::destroyImmediate(view.sceneObject());
    }
}

TEST_F(LDragHelperTest, OutsideAScrollViewEveryDragEventIsTheItemsAndRaycastsPassMeanwhile) {
    engine::Image& item = MakeImage("Card", {100, 100});
    auto& helper = *LDragHelper::AttachTo(item.sceneObject());
    EXPECT_EQ(LDragHelper::AttachTo(item.sceneObject()).get(), &helper);
    helper.IsInScrollRect = true;  // but there is no scroll view
    helper.IsScrollLock = true;
    helper.IsIgnoreRaycastsOnDrag = true;
    Watch(helper);
    bool blockedWhileDragged = true;
    helper.OnDrag = [&](engine::PointerEventData&) {
        ++drags_;
        blockedWhileDragged = helper.mCanvasGroup().blocksRaycasts;
    };
    step();

    Drag({400, 300}, {{420, 300}, {420, 330}, {380, 330}});
    EXPECT_EQ(begins_, 1);
    EXPECT_EQ(drags_, 3);
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(blockedWhileDragged);
    EXPECT_TRUE(helper.mCanvasGroup().blocksRaycasts);
}

}  // namespace
}  // namespace lframe::test
