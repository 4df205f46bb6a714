/*
 * Shows a long data list through a fixed pool of widgets that is recycled while scrolling. Init
 * records where the content starts, and ResetChildPosition lays out the pool once the load is
 * done. From then on WrapContent turns the content's movement into whole lines and calls
 * SetDataIndex once for each line passed, which moves the line at one end of the pool to the other
 * and rebinds it. The steps share DataOffset, sizeExtents and the order of mWidgets, which must
 * stay in step with each other.
 */
#include "ui/LContentLoop.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistration.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace lframe {

ENGINE_COMPONENT(LContentLoop) {
    type.base<LContentBase>()
        .field("cell_x", &LContentLoop::cell_x)
        .field("cell_y", &LContentLoop::cell_y)
        .field("spacing_x", &LContentLoop::spacing_x)
        .field("spacing_y", &LContentLoop::spacing_y)
        .field("maxItems", &LContentLoop::maxItems)
        .field("ConstraintCount", &LContentLoop::ConstraintCount)
        .field("IsInverse", &LContentLoop::IsInverse);
}

bool LContentLoop::IsHorizontal() const {
    return mScroll && mScroll->horizontal;
}

bool LContentLoop::IsVertical() const {
    return mScroll && mScroll->vertical;
}

// ConstraintCount is a divisor in the sizing, layout and wrapping code, so it is raised to 1
// before anything is loaded.
void LContentLoop::Init(int) {
    ConstraintCount = std::max(ConstraintCount, 1);
    if (engine::RectTransform* content = ContentRect.get()) {
        // Cell positions count right and down from the content's top-left corner, so pivot and
        // anchors are moved there. This comes before the start position is recorded, because
        // WrapContent measures all movement from that position.
        content->setPivot({0, 1});
        content->setAnchorMin({0, 1});
        content->setAnchorMax({0, 1});
        mScroll = content->sceneObject().getComponentInParent<engine::ScrollRect>();
        if (mScroll) startContentLocalPosition = content->transform().localPosition();
    }
    // The offset counts from the position just taken.
    DataOffset = 0;
    LContentBase::Init(maxItems);
}

void LContentLoop::SetParent(engine::SceneObject& obj) {
    obj.transform().setParent(&sceneObject().transform(), false);
}

// A partly filled last line still takes a full line: 10 items in 3 columns give 4 lines, and with
// the default cell and spacing a vertical content is 5 + 4 × 105 = 425 high.
void LContentLoop::UpdateRectsize(int count) {
    engine::RectTransform* content = ContentRect.get();
    if (content == nullptr) return;
    const int n = ConstraintCount;
    const int lines = count / n + (count % n != 0 ? 1 : 0);
    if (IsHorizontal())
        content->setSizeDelta({static_cast<float>(spacing_x + lines * (cell_x + spacing_x)),
                               static_cast<float>(n * cell_y)});
    else if (IsVertical())
        content->setSizeDelta({static_cast<float>(n * cell_x),
                               static_cast<float>(spacing_y + lines * (cell_y + spacing_y))});
}

void LContentLoop::OnWidgetLoadDone() {
    // The content gets its full size before the scroll position is set below, since a normalized
    // position is relative to that size. The widgets are placed and bound in between.
    if (mDataList) UpdateRectsize(DataCount());
    ResetChildPosition();
    OnUpdateData();
    if (engine::ScrollRect* scroll = mScroll.get()) {
        // The horizontal value is flipped: the default mScrollPosition of 1 becomes 0 here, while
        // a vertical view gets it unchanged.
        if (scroll->horizontal)
            scroll->setHorizontalNormalizedPosition(1.0f - mScrollPosition);
        else if (scroll->vertical)
            scroll->setVerticalNormalizedPosition(mScrollPosition);
    }
}

// With 12 widgets in a vertical list of 3 columns there are 4 rows, and sizeExtents is 4 × 105 =
// 420 by default. Widget 7 lands in column 1, row 2, at x 52.5 + 105 + 5 = 162.5 and y −52.5 − 210
// − 5 = −267.5.
void LContentLoop::ResetChildPosition() {
    const float w = static_cast<float>(mWidgets.size());
    const float stepX = static_cast<float>(cell_x + spacing_x);
    const float stepY = static_cast<float>(cell_y + spacing_y);
    int rows = 1;
    int columns = 1;
    if (IsHorizontal()) {
        rows = ConstraintCount;
        columns = static_cast<int>(std::ceil(w / static_cast<float>(rows)));
        sizeExtents = static_cast<float>(columns) * stepX;
    } else if (IsVertical()) {
        columns = ConstraintCount;
        rows = static_cast<int>(std::ceil(w / static_cast<float>(columns)));
        sizeExtents = static_cast<float>(rows) * stepY;
    }
    for (std::size_t i = 0; i < mWidgets.size(); ++i) {
        LBase_Widget* widget = mWidgets[i].get();
        if (widget == nullptr) continue;
        const int index = static_cast<int>(i);
        if (IsVertical()) {
            widget->ColIndex = index % columns;
            widget->RowIndex = index / columns;
        } else if (IsHorizontal()) {
            widget->ColIndex = index / rows;
            widget->RowIndex = index % rows;
        } else {
            widget->ColIndex = 0;
            widget->RowIndex = 0;
        }
        if (IsInverse) {
            // Counts from the opposite end: of 3 columns, 0 becomes |0 − 3| − 1 = 2, 1 stays 1 and
            // 2 becomes 0.
            widget->ColIndex = std::abs(widget->ColIndex - columns) - 1;
            widget->RowIndex = std::abs(widget->RowIndex - rows) - 1;
        }
        const float x = stepX / 2 + static_cast<float>(widget->ColIndex) * stepX +
                        static_cast<float>(spacing_x);
        const float y = -stepY / 2 - static_cast<float>(widget->RowIndex) * stepY -
                        static_cast<float>(spacing_y);
        widget->transform().setLocalPosition({x, y, 0.0f});
    }
}

void LContentLoop::WrapContent(glm::vec2) {
    engine::RectTransform* content = ContentRect.get();
    if (content == nullptr) return;
    const glm::vec3 d = content->transform().localPosition() - startContentLocalPosition;
    // The cast drops the fraction toward zero, so less than a full line of movement either way
    // from the start gives 0. A vertical content moved up by 230 with a step of 105 gives 2; a
    // horizontal one moved left by 230 gives −2.
    const int o = IsHorizontal() ? static_cast<int>(d.x / static_cast<float>(cell_x + spacing_x))
                                 : static_cast<int>(d.y / static_cast<float>(cell_y + spacing_y));
    // A fast scroll or a set position may pass several lines in one frame: each line passed
    // moves one line of the pool, so the widgets keep up with the content.
    while (DataOffset != o) {
        const bool forward = DataOffset < o;
        SetDataIndex(forward);
        DataOffset += forward ? 1 : -1;
    }
}

// One call moves exactly one line. In a vertical pool of 12 with 3 columns, a forward move takes
// the widgets of row 0 to row 4, lowers them by sizeExtents and changes their data indices from 0,
// 1, 2 to 12, 13, 14.
void LContentLoop::SetDataIndex(bool isAdd) {
    // A widget destroyed by game code drops out of the pool.
    std::erase_if(mWidgets, [](const engine::Ref<LBase_Widget>& w) { return !w; });
    if (mWidgets.empty()) return;
    const bool horizontal = IsHorizontal();
    auto line = [horizontal](const engine::Ref<LBase_Widget>& w) {
        return horizontal ? w->ColIndex : w->RowIndex;
    };
    auto byLine = [&line](const auto& a, const auto& b) { return line(a) < line(b); };
    // Each move leaves the list sorted again (below), so while scrolling this is one pass.
    if (!std::is_sorted(mWidgets.begin(), mWidgets.end(), byLine))
        std::stable_sort(mWidgets.begin(), mWidgets.end(), byLine);
    // Horizontal: forward (content moved left) is !isAdd; vertical: forward is isAdd.
    const bool forward = horizontal ? !isAdd : isAdd;
    // For a backward move the last line has to jump, so the list is reversed to bring that line to
    // the front, and the loop below serves both directions.
    if (!forward) std::reverse(mWidgets.begin(), mWidgets.end());
    const int lines = maxItems / ConstraintCount;
    const int firstLine = line(mWidgets.front());
    const int sign = forward ? 1 : -1;
    std::size_t moved = 0;
    for (const auto& ref : mWidgets) {
        LBase_Widget* widget = ref.get();
        // The list is sorted by line, so the first widget of another line ends the group to be
        // moved.
        if (line(ref) != firstLine) break;
        glm::vec3 p = widget->transform().localPosition();
        if (horizontal) {
            widget->ColIndex += sign * lines;
            p.x += static_cast<float>(sign) * sizeExtents;
        } else {
            widget->RowIndex += sign * lines;
            p.y -= static_cast<float>(sign) * sizeExtents;
        }
        widget->SetDataIndex(widget->dataIndex() + sign * maxItems);
        widget->transform().setLocalPosition(p);
        UpdateItem(*widget);
        ++moved;
    }
    // The moved line is now at the other end of the pool: put it there in the list too.
    std::rotate(mWidgets.begin(), mWidgets.begin() + static_cast<std::ptrdiff_t>(moved),
                mWidgets.end());
    // Undoes the reversal above, which leaves the list in ascending line order with the moved line
    // now first.
    if (!forward) std::reverse(mWidgets.begin(), mWidgets.end());
}

// Pulling the content back past its start can give a widget a negative index, such as 9 − 12 = −3;
// it is then disabled like one past the end.
void LContentLoop::UpdateItem(LBase_Widget& item) {
    UpdateWidget(item);
}

}  // namespace lframe
