// Internal: a transform's children in order, with a detach that costs the same however many
// siblings the child has.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace engine {
class Transform;
}

namespace engine::detail {

/// The ordered children of one transform. Each child knows its place in the storage
/// (Transform::siblingSlot_), so that taking it out needs no search; the first and the last
/// child leave without moving the others (the storage keeps an unused front), a child in the
/// middle moves the shorter side by one. So detaching every child one by one, from either end,
/// is linear, where a plain vector's erase made it quadratic.
///
/// view() is valid until the next change of the list; a child taken from the front stays where
/// it was in storage (out of the view), so a loop going through an earlier view still reads a
/// live pointer.
class ChildList {
public:
    [[nodiscard]] std::span<Transform* const> view() const noexcept {
        return {items_.data() + head_, items_.size() - head_};
    }
    [[nodiscard]] std::size_t size() const noexcept { return items_.size() - head_; }
    [[nodiscard]] bool empty() const noexcept { return size() == 0; }
    [[nodiscard]] Transform* operator[](std::size_t index) const noexcept {
        return items_[head_ + index];
    }
    /// The child's place among its siblings.
    [[nodiscard]] std::size_t indexOf(const Transform& child) const noexcept;

    void pushBack(Transform& child);
    void insert(std::size_t index, Transform& child);
    void erase(Transform& child) noexcept;

private:
    void renumber(std::size_t from, std::size_t to) noexcept;
    void dropFront() noexcept;

    std::vector<Transform*> items_;
    std::size_t head_ = 0;  // items_[0, head_) are no longer children
};

}  // namespace engine::detail
