/*
 * Packs rectangles into an area by tracking the top edge of what is already placed, as segments
 * that run left to right without gaps and together span the full width. insert() asks
 * restingHeight() about each segment's left edge, takes the spot where the top ends lowest, then
 * rewrites the segments under the new rectangle. grow() touches only the right end of the skyline.
 */
#include "engine/text/detail/SkylinePacker.h"

#include <algorithm>
#include <limits>

namespace engine::detail {

SkylinePacker::SkylinePacker(int width, int height)
    : width_(width), height_(height), skyline_{{0, 0, width}} {}

std::optional<int> SkylinePacker::restingHeight(std::size_t index, int width) const {
    const int x = skyline_[index].x;
    if (x + width > width_) return std::nullopt;
    int y = 0;
    int remaining = width;
    // No bounds check on i is needed: the segments span the whole width and the rectangle fits in
    // it, so remaining reaches 0 first. Over segments 4 wide at height 0 and 8 wide at height 3, a
    // width of 6 rests at 3.
    for (std::size_t i = index; remaining > 0; ++i) {
        y = std::max(y, skyline_[i].y);
        remaining -= skyline_[i].width;
    }
    return y;
}

std::optional<PackedPosition> SkylinePacker::insert(int width, int height) {
    if (width <= 0 || height <= 0 || width > width_ || height > height_) return std::nullopt;
    int bestTop = std::numeric_limits<int>::max();
    std::size_t best = skyline_.size();
    int bestY = 0;
    for (std::size_t i = 0; i < skyline_.size(); ++i) {
        const auto y = restingHeight(i, width);
        if (!y || *y + height > height_) continue;
        if (*y + height < bestTop) {
            bestTop = *y + height;
            best = i;
            bestY = *y;
        }
    }
    if (best == skyline_.size()) return std::nullopt;

    const int x = skyline_[best].x;
    // The new segment covers [x, x + width); segments under it shrink or go.
    Segment placed{x, bestY + height, width};
    std::size_t i = best;
    int right = x + width;
    while (i < skyline_.size() && skyline_[i].x < right) {
        const int end = skyline_[i].x + skyline_[i].width;
        if (end <= right) {
            // The next segment slides into index i, so i does not advance.
            skyline_.erase(skyline_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // Only the uncovered part stays: with right = 10, a segment at 8 of width 5 becomes
            // one at 10 of width 3.
            skyline_[i].width = end - right;
            skyline_[i].x = right;
            break;
        }
    }
    skyline_.insert(skyline_.begin() + static_cast<std::ptrdiff_t>(best), placed);
    // Neighbours at the same height become one segment, so searches stay short.
    for (std::size_t k = 0; k + 1 < skyline_.size();) {
        if (skyline_[k].y == skyline_[k + 1].y) {
            skyline_[k].width += skyline_[k + 1].width;
            skyline_.erase(skyline_.begin() + static_cast<std::ptrdiff_t>(k + 1));
        } else {
            ++k;
        }
    }
    return PackedPosition{x, bestY};
}

void SkylinePacker::grow(int width, int height) {
    if (width > width_) {
        const Segment& last = skyline_.back();
        if (last.y == 0) {
            skyline_.back().width += width - width_;
        } else {
            skyline_.push_back(Segment{width_, 0, width - width_});
        }
        width_ = width;
    }
    height_ = std::max(height_, height);
}

}  // namespace engine::detail
