// Grid layout groups: children in cells of one size, row by row or column by column.
#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/LayoutGroup.h"

namespace engine {

/// The corner the first cell sits in. The numbers are the usual engines'.
enum class GridCorner : int { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
/// Whether cells fill a row before the next row (Horizontal) or a column (Vertical).
enum class GridAxis : int { Horizontal = 0, Vertical = 1 };
/// How many columns or rows there are. The numbers are the usual engines'.
enum class GridConstraint : int {
    /// As many columns as fit the rect's width.
    Flexible = 0,
    FixedColumnCount = 1,
    FixedRowCount = 2,
};

/// Places each child in a cell of `cellSize`, cells `spacing` apart, inside the padding.
/// Children get the cell's size; the block of cells is aligned by childAlignment.
///
/// Sizes it tells layout (p = padding, c = cell, s = spacing, n = active children):
/// - width: FixedColumnCount k: min = preferred = p.horizontal + k·c.x + (k−1)·s.x;
///   FixedRowCount k: columns = ⌈n/k⌉, min = preferred from those columns; Flexible: min from
///   one column, preferred from ⌈√n⌉ columns;
/// - height: rows = FixedRowCount k: k; FixedColumnCount k: ⌈n/k⌉; Flexible: ⌈n/columns⌉ with
///   as many columns as fit the current width (at least 1; every child in one row when a cell
///   and its spacing take no room, c.x + s.x ≤ 0, as the placement does); min = preferred =
///   p.vertical + rows·c.y + (rows−1)·s.y.
/// Flexible sizes are 0. No children give the padding alone, except where the count is fixed
/// by the constraint rather than by the children: the width of FixedColumnCount k (k columns),
/// the height of FixedRowCount k (k rows) and the Flexible min width (one column).
///
/// \code
///   auto& grid = *content->addComponent<engine::GridLayoutGroup>();
///   grid.setCellSize({100, 100});
///   grid.setSpacing({5, 5});
///   grid.setConstraint(engine::GridConstraint::FixedColumnCount);
///   grid.setConstraintCount(3);
///   engine::LayoutRebuilder::forceRebuildLayoutImmediate(grid.rectTransform());
/// \endcode
class GridLayoutGroup final : public LayoutGroup {
public:
    /// The corner the first child's cell sits in (UpperLeft for a new grid).
    /// @{
    [[nodiscard]] GridCorner startCorner() const noexcept { return startCorner_; }
    void setStartCorner(GridCorner corner) { setProperty(startCorner_, corner); }
    /// @}
    /// Whether the cells fill rows or columns first (Horizontal, rows, for a new grid).
    /// @{
    [[nodiscard]] GridAxis startAxis() const noexcept { return startAxis_; }
    void setStartAxis(GridAxis axis) { setProperty(startAxis_, axis); }
    /// @}
    /// The size every child is given, in canvas units ((100, 100) for a new grid); stored as
    /// given.
    /// @{
    [[nodiscard]] glm::vec2 cellSize() const noexcept { return cellSize_; }
    void setCellSize(glm::vec2 size) { setProperty(cellSize_, size); }
    /// @}
    /// The gap between neighbouring cells per axis ((0, 0) for a new grid).
    /// @{
    [[nodiscard]] glm::vec2 spacing() const noexcept { return spacing_; }
    void setSpacing(glm::vec2 spacing) { setProperty(spacing_, spacing); }
    /// @}
    /// What fixes the number of columns or rows (Flexible for a new grid).
    /// @{
    [[nodiscard]] GridConstraint constraint() const noexcept { return constraint_; }
    void setConstraint(GridConstraint constraint) { setProperty(constraint_, constraint); }
    /// @}
    /// The column or row count of a fixed constraint (2 for a new grid); values below 1 are
    /// stored as 1.
    /// @{
    [[nodiscard]] int constraintCount() const noexcept { return constraintCount_; }
    void setConstraintCount(int count) { setProperty(constraintCount_, count < 1 ? 1 : count); }
    /// @}

    /// The layout passes: the grid's sizes as listed above, then the cells' places, per axis.
    /// @{
    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override;
    void setLayoutHorizontal() override;
    void setLayoutVertical() override;
    /// @}

private:
    /// Cells per row and per column as placed in the current rect.
    [[nodiscard]] glm::ivec2 cellCounts() const;
    void placeChildren(RectAxis axis);

    GridCorner startCorner_ = GridCorner::UpperLeft;
    GridAxis startAxis_ = GridAxis::Horizontal;
    glm::vec2 cellSize_{100.0f};
    glm::vec2 spacing_{0.0f};
    GridConstraint constraint_ = GridConstraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine
