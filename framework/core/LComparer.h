// LComparer: a comparison callback packaged for sorting (LOrderDictionary::Sort).
#pragma once

#include <functional>
#include <utility>

namespace lframe {

/// Wraps a three-way comparison (negative, zero or positive, like strcmp).
///
/// \code
///   lframe::LComparer<Item*> byPrice([](Item* const& a, Item* const& b) {
///       return a->price - b->price;
///   });
///   shop.Sort(byPrice);
/// \endcode
template <class T>
class LComparer {
public:
    using Comparison = std::function<int(const T&, const T&)>;

    /// `comparison` may be absent; such a comparer is not valid and sorts nothing.
    LComparer(Comparison comparison = nullptr) : comparison(std::move(comparison)) {}

    /// True when the comparison callback is present.
    [[nodiscard]] bool IsVaild() const noexcept { return static_cast<bool>(comparison); }

    /// The callback's result; throws std::bad_function_call when the callback is absent.
    [[nodiscard]] int Compare(const T& x, const T& y) const { return comparison(x, y); }

    /// "x before y", for the standard algorithms.
    [[nodiscard]] bool operator()(const T& x, const T& y) const { return Compare(x, y) < 0; }

    Comparison comparison;
};

}  // namespace lframe
