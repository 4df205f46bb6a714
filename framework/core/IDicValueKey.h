// IDicValueKey: how a value stored in a two-key LOrderDictionary names its own keys.
#pragma once

namespace lframe {

/// Implemented by values kept in `LOrderDictionary<TKeyFirst, TKeySecond, TValue>`; the
/// dictionary reads the other key from the value when one of them is removed.
template <class TKeyFirst, class TKeySecond>
class IDicValueKey {
public:
    virtual ~IDicValueKey() = default;
    [[nodiscard]] virtual TKeyFirst KeyFirst() const = 0;
    [[nodiscard]] virtual TKeySecond KeySecond() const = 0;

protected:
    IDicValueKey() = default;
    IDicValueKey(const IDicValueKey&) = default;
    IDicValueKey& operator=(const IDicValueKey&) = default;
};

}  // namespace lframe
