/*
 * Tells layout how large a grid wants to be and puts each child in its cell. The calculate passes
 * turn the child count and the constraint into columns and rows and those into sizes; both set
 * passes go through placeChildren(), which works out the counts again from the current rect and
 * writes one axis. Order matters for a Flexible grid: its height depends on the rect's current
 * width, so the width must be settled before the vertical calculation.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/vec2.hpp>

namespace engine {
namespace {

// Written so that a divisor as large as an int can hold does not overflow.
int ceilDiv(int a, int b) {
    // 7 over 3 gives 1 + 6 / 3 = 3, and 6 over 3 gives 1 + 5 / 3 = 2.
    return b <= 0 || a <= 0 ? 0 : 1 + (a - 1) / b;
}

// How many cells of `cell` plus `space` fit into `size` less `padding`: at least one, and as many
// as an int holds when a cell takes no room (a step at or below 0, or an enormous rect).
int cellsThatFit(float size, float padding, float cell, float space) {
    const float step = cell + space;
    // Written as a negation so that a NaN step ends here too.
    if (!(step > 0.0f)) return std::numeric_limits<int>::max();
    // One spacing is added because n cells have only n - 1 gaps; the 0.001 keeps an exact fit from
    // being lost to rounding. Size 320, padding 10, cell 100 and space 5 give 315.001 / 105, so 3
    // cells.
    const double fit = std::floor((size - padding + space + 0.001) / step);
    // Checked before the cast, since converting a double beyond int's range is undefined.
    if (!(fit < static_cast<double>(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return std::max(1, static_cast<int>(std::max(fit, 0.0)));
}

}  // namespace

void GridLayoutGroup::calculateLayoutInputHorizontal() {
    LayoutGroup::calculateLayoutInputHorizontal();
    const int n = static_cast<int>(rectChildren().size());
    int minColumns = 0;
    int preferredColumns = 0;
    switch (constraint_) {
        case GridConstraint::FixedColumnCount:
            minColumns = preferredColumns = constraintCount_;
            break;
        case GridConstraint::FixedRowCount:
            minColumns = preferredColumns = ceilDiv(n, constraintCount_);
            break;
        case GridConstraint::Flexible:
            minColumns = 1;
            // The squarest grid that holds all children: 5 children give 3 columns, none give 0.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
            break;
    }
    auto width = [this](int columns) {
        // The max keeps zero columns from subtracting a spacing. Padding 10, three cells of 100
        // and spacing 5 give 10 + 300 + 10 = 320.
        return static_cast<float>(padding().horizontal()) + cellSize_.x * columns +
               spacing_.x * std::max(0, columns - 1);
    };
    setLayoutInputForAxis(width(minColumns), width(preferredColumns), 0.0f, RectAxis::Horizontal);
}

void GridLayoutGroup::calculateLayoutInputVertical() {
    const int n = static_cast<int>(rectChildren().size());
    int rows = 0;
    switch (constraint_) {
        case GridConstraint::FixedColumnCount: rows = ceilDiv(n, constraintCount_); break;
        case GridConstraint::FixedRowCount: rows = constraintCount_; break;
        case GridConstraint::Flexible: {
            const int fit =
                cellsThatFit(rectTransform().rect().width,
                             static_cast<float>(padding().horizontal()), cellSize_.x, spacing_.x);
            rows = ceilDiv(n, fit);
            break;
        }
    }
    const float height = static_cast<float>(padding().vertical()) + cellSize_.y * rows +
                         spacing_.y * std::max(0, rows - 1);
    setLayoutInputForAxis(height, height, 0.0f, RectAxis::Vertical);
}

glm::ivec2 GridLayoutGroup::cellCounts() const {
    const Rect r = rectTransform().rect();
    const int n = static_cast<int>(rectChildren().size());
    int x =
        cellsThatFit(r.width, static_cast<float>(padding().horizontal()), cellSize_.x, spacing_.x);
    int y =
        cellsThatFit(r.height, static_cast<float>(padding().vertical()), cellSize_.y, spacing_.y);
    // A fixed count stands even when the rect has no room for it; the other count then follows
    // from the children.
    if (constraint_ == GridConstraint::FixedColumnCount) {
        x = constraintCount_;
        y = std::max(1, ceilDiv(n, x));
    } else if (constraint_ == GridConstraint::FixedRowCount) {
        y = constraintCount_;
        x = std::max(1, ceilDiv(n, y));
    }
    return {x, y};
}

void GridLayoutGroup::placeChildren(RectAxis axis) {
    const auto& children = rectChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const glm::ivec2 counts = cellCounts();
    // The corner's number holds two flags: the remainder is 1 for the right side, the quotient is
    // 1 for the lower side. LowerRight, 3, gives 1 and 1.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;

    int perLine = 0;  // cells along the start axis
    int actualX = 0;
    int actualY = 0;
    if (startAxis_ == GridAxis::Horizontal) {
        perLine = counts.x;
        // Only cells in use count towards the block, so 3 children in a row with room for 5 are
        // aligned and mirrored as 3 columns. The early return for no children keeps the upper
        // bounds here at 1 or more, as std::clamp needs.
        actualX = std::clamp(perLine, 1, n);
        actualY = std::clamp(counts.y, 1, ceilDiv(n, perLine));
    } else {
        perLine = counts.y;
        actualY = std::clamp(perLine, 1, n);
        actualX = std::clamp(counts.x, 1, ceilDiv(n, perLine));
    }
    const glm::vec2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                             actualY * cellSize_.y + (actualY - 1) * spacing_.y};
    const glm::vec2 start{startOffset(RectAxis::Horizontal, required.x),
                          startOffset(RectAxis::Vertical, required.y)};
    const auto a = static_cast<int>(axis);
    for (int i = 0; i < n; ++i) {
        int x = 0;
        int y = 0;
        if (startAxis_ == GridAxis::Horizontal) {
            x = i % perLine;
            y = i / perLine;
        } else {
            x = i / perLine;
            y = i % perLine;
        }
        // Mirrors the cell within the block: with 3 columns, x = 0 becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        const float position = a == 0 ? start.x + (cellSize_.x + spacing_.x) * x
                                      : start.y + (cellSize_.y + spacing_.y) * y;
        setChildAlongAxis(*children[static_cast<std::size_t>(i)], axis, position, cellSize_[a]);
    }
}

void GridLayoutGroup::setLayoutHorizontal() {
    placeChildren(RectAxis::Horizontal);
}

void GridLayoutGroup::setLayoutVertical() {
    placeChildren(RectAxis::Vertical);
}

}  // namespace engine
