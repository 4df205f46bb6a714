// The wrap-around list: its grid and content size, one line of widgets jumping as the content
// scrolls, the ends of the data, a mirrored grid, and a 1,000-item list over 12 widgets scrolled
// by scripted drags and by jumps of many lines at once, drawn inside its masked viewport only.
#include <cmath>
#include <set>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "engine/host/OffscreenSurface.h"
#include "engine/host/RenderSystem.h"
#include "engine/host/SceneRenderer.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Raycaster.h"
#include "ui/LContentLoop.h"

namespace lframe::test {
namespace {

class LContentLoopTest : public ContentFixture {
protected:
    /// A vertical list of 12 widgets, 3 across, cells 100 x 100 with 5 between, on `items`.
    LContentLoop& MakeList(int items, bool inverse = false) {
        MakeScrollView(true);
        // Made inactive so that the fields are set before its creation hook, as data would be.
        content_->sceneObject().setActive(false);
        auto& list = *content_->sceneObject().addComponent<LContentLoop>();
        list.ContentRect = content_;
        list.maxItems = 12;
        list.ConstraintCount = 3;
        list.IsInverse = inverse;
        content_->sceneObject().setActive(true);
        data_ = Items(items);
        EXPECT_TRUE(list.UpdateContentData(&data_));
        list.SetWidgetId(CellId, 0);
        RunUntilWidgets(list, 12);
        return list;
    }

    /// Moves the content to `y` (from its top) and lets the list follow.
    void ScrollTo(float y) {
        content_->setAnchoredPosition({0, y});
        RunFrame();
    }

    static LBase_Widget* WithData(const LContentLoop& list, int index) {
        for (const auto& w : list.mWidgets)
            if (w && w->dataIndex() == index) return w.get();
        return nullptr;
    }

    /// What must hold after any scroll: the pool is the same 12 widgets; each sits in the cell of
    /// its row and column and has the item of that cell, shown when it lies within the data;
    /// every cell in view is covered.
    void ExpectConsistent(const LContentLoop& list, const std::set<const CellWidget*>& pool) {
        const std::vector<CellWidget*> cells = CellsUnder(content_->sceneObject());
        ASSERT_EQ(cells.size(), 12u);
        for (const CellWidget* c : cells) EXPECT_TRUE(pool.count(c)) << "a new widget";
        const int n = static_cast<int>(data_.size());
        for (const auto& ref : list.mWidgets) {
            const LBase_Widget& w = *ref;
            const int index = w.dataIndex();
            EXPECT_EQ(index, w.RowIndex * 3 + w.ColIndex);
            const glm::vec3 p = w.transform().localPosition();
            EXPECT_FLOAT_EQ(p.x, 57.5f + 105.0f * static_cast<float>(w.ColIndex));
            EXPECT_FLOAT_EQ(p.y, -57.5f - 105.0f * static_cast<float>(w.RowIndex));
            const bool inData = index >= 0 && index < n;
            EXPECT_EQ(w.sceneObject().activeSelf(), inData) << index;
            if (inData) {
                EXPECT_EQ(static_cast<const CellWidget&>(w).shown, index);
            }
        }
        const float top = content_->anchoredPosition().y;
        const int lines = (n + 2) / 3;
        const int first = std::max(0, static_cast<int>(std::floor(top / 105.0f)));
        const int last = std::min(lines - 1, static_cast<int>(std::floor((top + 300.0f) / 105.0f)));
        for (int row = first; row <= last; ++row)
            for (int col = 0; col < 3 && row * 3 + col < n; ++col)
                EXPECT_NE(WithData(list, row * 3 + col), nullptr) << "cell " << row << "," << col;
    }

    /// A drag across the view's middle, `dy` pixels up (negative: down; at most 280), in steps of
    /// 20 pixels.
    void DragBy(float dy) {
        const std::int64_t f = engine_->time().frameCount + 1;
        const int steps = static_cast<int>(std::abs(dy) / 20.0f);
        const float stepY = dy > 0 ? 20.0f : -20.0f;
        std::string script = fmt::format("frame {} press 400 {}\n", f, 300 - dy / 2);
        float y = 300 - dy / 2;
        for (int i = 1; i <= steps; ++i) {
            y += stepY;
            script += fmt::format("frame {} move 400 {}\n", f + i, y);
        }
        script += fmt::format("frame {} release 400 {}\n", f + steps + 1, y);
        engine::InputScriptPlayer player(engine::InputScript::parse(script));
        engine_->input().addFeed(player);
        for (int i = 0; i < steps + 3; ++i) RunFrame();
        engine_->input().removeFeed(player);
    }

    std::vector<int> data_;
};

TEST_F(LContentLoopTest, TheGridAndTheContentAreSizedForTheWholeData) {
    LContentLoop& list = MakeList(100);
    EXPECT_EQ(content_->sizeDelta(), glm::vec2(300, 3575));  // 34 lines
    EXPECT_FLOAT_EQ(list.sizeExtents, 420);                  // 4 rows of widgets
    const LBase_Widget& fifth = *list.mWidgets[4];
    EXPECT_EQ(fifth.ColIndex, 1);
    EXPECT_EQ(fifth.RowIndex, 1);
    EXPECT_EQ(fifth.transform().localPosition(), glm::vec3(162.5f, -162.5f, 0));
    EXPECT_EQ(&fifth.sceneObject().transform().parent()->sceneObject(), &content_->sceneObject());
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1.0f);  // at the top
}

TEST_F(LContentLoopTest, ALineScrolledPastJumpsToTheOtherEndWithTheItemsAPoolFurther) {
    LContentLoop& list = MakeList(100);
    std::vector<LBase_Widget*> topRow;
    for (int i = 0; i < 3; ++i) topRow.push_back(WithData(list, i));

    ScrollTo(105);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(topRow[i]->dataIndex(), 12 + i);
        EXPECT_EQ(topRow[i]->RowIndex, 4);
        EXPECT_FLOAT_EQ(topRow[i]->transform().localPosition().y, -57.5f - 420.0f);
        EXPECT_EQ(static_cast<CellWidget*>(topRow[i])->shown, 12 + i);
    }
    EXPECT_EQ(list.DataOffset, 1);
    ScrollTo(0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(topRow[i]->dataIndex(), i);
        EXPECT_FLOAT_EQ(topRow[i]->transform().localPosition().y, -57.5f);
    }

    // At the end, widgets beyond the data are switched off; before the start, those below 0.
    ScrollTo(3575 - 300);
    int active = 0;
    for (const auto& w : list.mWidgets) {
        EXPECT_EQ(w->sceneObject().activeSelf(), w->dataIndex() < 100) << w->dataIndex();
        active += w->sceneObject().activeSelf() ? 1 : 0;
    }
    EXPECT_LT(active, 12);
    ScrollTo(0);
    ScrollTo(-110);  // pulled down past the top
    for (const auto& w : list.mWidgets)
        EXPECT_EQ(w->sceneObject().activeSelf(), w->dataIndex() >= 0) << w->dataIndex();
}

TEST_F(LContentLoopTest, AMirroredGridStartsAtTheFarCorner) {
    LContentLoop& list = MakeList(100, true);
    EXPECT_EQ(list.mWidgets[0]->ColIndex, 2);
    EXPECT_EQ(list.mWidgets[0]->RowIndex, 3);
}

TEST_F(LContentLoopTest, AThousandItemsScrolledByDragsKeepTwelveWidgetsShowingTheRightItems) {
    LContentLoop& list = MakeList(1000);
    EXPECT_EQ(content_->sizeDelta(), glm::vec2(300, 5 + 334 * 105));
    std::set<const CellWidget*> pool;
    for (const CellWidget* c : CellsUnder(content_->sceneObject())) pool.insert(c);
    ASSERT_EQ(pool.size(), 12u);
    ExpectConsistent(list, pool);

    const float drags[] = {200, 260, 280, -120, 280, 280, -240, 280, 280, 280};
    for (float dy : drags) {
        SCOPED_TRACE(dy);
        const float before = content_->anchoredPosition().y;
        DragBy(dy);
        const float moved = content_->anchoredPosition().y - before;
        EXPECT_NEAR(moved, dy - (dy > 0 ? 10 : -10), 20.0f);  // less the drag threshold
        ExpectConsistent(list, pool);
    }
    EXPECT_GT(content_->anchoredPosition().y, 1400);

    // Set positions jump many lines in one frame; the pool keeps up.
    for (float to : {0.5f, 0.0f, 0.9f, 1.0f}) {
        scroll_->setVerticalNormalizedPosition(to);
        RunFrame();
        ExpectConsistent(list, pool);
    }
    EXPECT_EQ(WithData(list, 0), list.mWidgets.front().get());
}

TEST_F(LContentLoopTest, AThousandItemListDraggedInItsMaskedViewShowsNoWidgetOutsideIt) {
    engine::OffscreenSurface surface(800, 600);
    engine::RenderSystem rendering(*engine_, surface);
    rendering.captureWhen = [](std::int64_t) { return true; };
    LContentLoop& list = MakeList(1000);
    std::set<const CellWidget*> pool;
    for (const CellWidget* c : CellsUnder(content_->sceneObject())) pool.insert(c);

    // The widgets are white; everything else is the black clear. The view covers x 250..550
    // and y 150..450 of the screen.
    auto check = [&](const char* when, bool rowOutside) {
        SCOPED_TRACE(when);
        const engine::RgbaImage& shot = rendering.lastCapture();
        ASSERT_EQ(shot.width(), 800);
        int outside = 0;
        int inside = 0;
        for (int row = 0; row < shot.height(); ++row)
            for (int x = 0; x < shot.width(); ++x) {
                const int y = shot.height() - 1 - row;  // counted up, as screen points are
                const bool lit = shot.pixel(x, row).r > 0;
                const bool inView = x >= 250 && x < 550 && y >= 150 && y < 450;
                (inView ? inside : outside) += lit ? 1 : 0;
            }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, 300 * 300 / 2);  // most of the view is widgets
        // A row of the pool that lies wholly outside the view is left out, not drawn and cut.
        const engine::RenderStats& stats = rendering.renderer().stats();
        EXPECT_EQ(stats.graphics + stats.culled, 12);
        if (rowOutside) {
            EXPECT_EQ(stats.culled, 3);
        }
    };
    RunFrame();
    check("at the top", true);  // rows 0 to 2 in view, row 3 below it
    for (float dy : {200.0f, 260.0f, -120.0f, 280.0f}) {
        DragBy(dy);
        check("after a drag", false);
        ExpectConsistent(list, pool);
    }
    EXPECT_GT(content_->anchoredPosition().y, 500);

    // What the mask hides takes no pointer: a press just below the view, on a widget of the
    // pool that lies there, does not reach it.
    std::vector<engine::RaycastResult> hits;
    engine::Raycaster::raycastAll({400, 140}, hits);
    EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace lframe::test
