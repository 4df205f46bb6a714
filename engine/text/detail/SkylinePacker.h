// Rectangle packing for atlas pages: the bottom-left skyline heuristic, on an area that can
// grow without moving what was placed.
#pragma once

#include <optional>
#include <vector>

namespace engine::detail {

struct PackedPosition {
    int x = 0;
    int y = 0;
};

/// Keeps the skyline (the top edge of everything placed so far) as horizontal segments from
/// left to right and puts each rectangle where its top ends lowest, leftmost on ties.
class SkylinePacker {
public:
    SkylinePacker(int width, int height);

    /// Where a width x height rectangle goes, or nothing when it does not fit.
    [[nodiscard]] std::optional<PackedPosition> insert(int width, int height);
    /// Enlarges the area to the right and downwards; placed rectangles keep their positions.
    void grow(int width, int height);

    [[nodiscard]] int width() const noexcept { return width_; }
    [[nodiscard]] int height() const noexcept { return height_; }

private:
    struct Segment {
        int x;
        int y;
        int width;
    };
    // The height a rectangle of `width` would rest at when its left edge is at segment `index`.
    [[nodiscard]] std::optional<int> restingHeight(std::size_t index, int width) const;

    int width_;
    int height_;
    std::vector<Segment> skyline_;
};

}  // namespace engine::detail
