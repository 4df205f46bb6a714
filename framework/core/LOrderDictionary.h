// LOrderDictionary: insertion-ordered dictionaries walked by index, with one key per value
// (LOrderDictionary<TKey, TValue>) or two independent keys per value
// (LOrderDictionary<TKeyFirst, TKeySecond, TValue>).
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/IDicValueKey.h"
#include "core/LComparer.h"
#include "core/LDuplicateKeyException.h"

namespace lframe {

template <class... Ts>
class LOrderDictionary;

namespace detail {

// A heap sort: unstable like the platform's list sort, and it stays inside the list whatever
// the comparison answers. std::sort's unguarded partition runs past the end of the list for a
// comparison such as `a > b ? 1 : -1`, which calls every pair "before" when they are equal.
template <class TValue>
void SortValues(std::vector<TValue>& values, const LComparer<TValue>& comparer) {
    std::make_heap(values.begin(), values.end(), comparer);
    std::sort_heap(values.begin(), values.end(), comparer);
}

}  // namespace detail

/// A map that remembers insertion order. Walk it by position, re-reading `Count()` on every
/// step: values appended during the walk are visited by the same walk.
///
/// Values are held by value in both the list and the map, so TValue is meant to be a handle,
/// pointer or small value (the registries keep pointers to their modules and records).
///
/// \code
///   lframe::LOrderDictionary<std::string, int> scores(8);
///   scores.Add("ann", 3);
///   scores.Add("bob", 5);
///   scores.Add("ann", 9);  // ignored: "ann" keeps 3
///   for (int i = 0; i < scores.Count(); ++i) engine::Log::info("{0}", scores[i]);
/// \endcode
template <class TKey, class TValue>
class LOrderDictionary<TKey, TValue> {
public:
    /// `capacity` only sizes the containers up front.
    explicit LOrderDictionary(int capacity = 0) : Capacity(capacity) {
        const auto reserve = static_cast<std::size_t>(std::max(capacity, 0));
        mKeyList.reserve(reserve);
        mValueList.reserve(reserve);
        mKeyDataDict.reserve(reserve);
    }

    /// The capacity given at construction; changing it later changes nothing else.
    int Capacity = 0;

    [[nodiscard]] int Count() const noexcept { return static_cast<int>(mValueList.size()); }

    /// Live views: later changes show through them. After Sort the two lists no longer line up.
    [[nodiscard]] const std::vector<TKey>& Keys() const noexcept { return mKeyList; }
    [[nodiscard]] const std::vector<TValue>& Values() const noexcept { return mValueList; }

    /// The value at `index` of the value list; TValue's empty value when `index` is out of range.
    [[nodiscard]] TValue operator[](int index) const {
        if (index < 0 || index >= Count()) return TValue{};
        return mValueList[static_cast<std::size_t>(index)];
    }

    void Clear() {
        mKeyList.clear();
        mValueList.clear();
        mKeyDataDict.clear();
    }

    /// Adds `key → value` unless `key` is already present, in which case nothing changes.
    void Add(const TKey& key, const TValue& value) {
        if (!mKeyDataDict.try_emplace(key, value).second) return;
        mKeyList.push_back(key);
        mValueList.push_back(value);
    }

    /// Removes `key` and the first value of the list equal to its value (which, when one value
    /// sits under two keys, is the earlier-inserted one). False when `key` is absent or its
    /// value is no longer in the list; then nothing changes.
    bool Remove(const TKey& key) {
        const auto found = mKeyDataDict.find(key);
        if (found == mKeyDataDict.end()) return false;
        const auto value = std::find(mValueList.begin(), mValueList.end(), found->second);
        if (value == mValueList.end()) return false;
        mValueList.erase(value);
        const auto keyAt = std::find(mKeyList.begin(), mKeyList.end(), key);
        if (keyAt != mKeyList.end()) mKeyList.erase(keyAt);
        mKeyDataDict.erase(found);
        return true;
    }

    /// On failure `value` is set to the empty value.
    bool TryGetValue(const TKey& key, TValue& value) const {
        const auto found = mKeyDataDict.find(key);
        if (found == mKeyDataDict.end()) {
            value = TValue{};
            return false;
        }
        value = found->second;
        return true;
    }

    /// The value of `key`, or the empty value when absent.
    [[nodiscard]] TValue GetValue(const TKey& key) const {
        const auto found = mKeyDataDict.find(key);
        return found == mKeyDataDict.end() ? TValue{} : found->second;
    }

    [[nodiscard]] bool ContainsKey(const TKey& key) const { return mKeyDataDict.contains(key); }

    /// Reorders the value list only (keys keep insertion order; lookups are unaffected). The
    /// sort is not stable. Nothing happens when the comparer is absent or invalid. A comparison
    /// that is not a consistent ordering (one that never answers 0, say) gives some order of
    /// the same values, never a fault.
    void Sort(const LComparer<TValue>& comparer) {
        if (comparer.IsVaild()) detail::SortValues(mValueList, comparer);
    }
    void Sort(const LComparer<TValue>* comparer) {
        if (comparer != nullptr) Sort(*comparer);
    }

    std::vector<TKey> mKeyList;
    std::vector<TValue> mValueList;
    std::unordered_map<TKey, TValue> mKeyDataDict;
};

namespace detail {

// A stored value names its keys itself, or through the object it points to.
template <class V>
decltype(auto) DicValueKeys(const V& value) {
    if constexpr (requires { value->KeyFirst(); }) {
        return *value;
    } else {
        return (value);
    }
}

template <class V, class A, class B>
concept DicValueWithKeys =
    std::is_base_of_v<IDicValueKey<A, B>,
                      std::remove_cvref_t<decltype(DicValueKeys(std::declval<const V&>()))>>;

}  // namespace detail

/// An insertion-ordered list of values, each found by either of two keys. TValue implements
/// IDicValueKey<TKeyFirst, TKeySecond> (directly, or through what it points to: a pointer or
/// shared_ptr to such a type), so that removing by one key can also drop the other.
///
/// Unlike the one-key dictionary, adding a key that is already present is an error
/// (LDuplicateKeyException); callers add only new keys.
template <class TKeyFirst, class TKeySecond, class TValue>
class LOrderDictionary<TKeyFirst, TKeySecond, TValue> {
    static_assert(detail::DicValueWithKeys<TValue, TKeyFirst, TKeySecond>,
                  "TValue must implement IDicValueKey<TKeyFirst, TKeySecond>");

public:
    explicit LOrderDictionary(int capacity = 0) : mCapacity(capacity) {
        const auto reserve = static_cast<std::size_t>(std::max(capacity, 0));
        mValueList.reserve(reserve);
        mKeyADataDict.reserve(reserve);
        mKeyBDataDict.reserve(reserve);
    }

    [[nodiscard]] int Capacity() const noexcept { return mCapacity; }
    [[nodiscard]] int Count() const noexcept { return static_cast<int>(mValueList.size()); }

    /// The value at `index`; TValue's empty value when `index` is out of range.
    [[nodiscard]] TValue operator[](int index) const {
        if (index < 0 || index >= Count()) return TValue{};
        return mValueList[static_cast<std::size_t>(index)];
    }

    void Clear() {
        mValueList.clear();
        mKeyADataDict.clear();
        mKeyBDataDict.clear();
    }

    /// Adds `value` under `keyA` and `keyB`. Throws LDuplicateKeyException, changing nothing,
    /// when either key is already present.
    void Add(const TKeyFirst& keyA, const TKeySecond& keyB, const TValue& value) {
        if (mKeyADataDict.contains(keyA)) {
            throw LDuplicateKeyException("An item with the same first key has already been added.");
        }
        if (mKeyBDataDict.contains(keyB)) {
            throw LDuplicateKeyException(
                "An item with the same second key has already been added.");
        }
        mKeyADataDict.emplace(keyA, value);
        mKeyBDataDict.emplace(keyB, value);
        mValueList.push_back(value);
    }

    /// Removes the value of `keyA`: the first equal value of the list, `keyA`, and the value's
    /// own second key. False, changing nothing, when `keyA` is absent or its value is no longer
    /// in the list.
    bool RemoveA(const TKeyFirst& keyA) {
        const auto found = mKeyADataDict.find(keyA);
        if (found == mKeyADataDict.end() || !EraseFirstEqual(found->second)) return false;
        const TKeySecond keyB = detail::DicValueKeys(found->second).KeySecond();
        mKeyADataDict.erase(found);
        mKeyBDataDict.erase(keyB);
        return true;
    }

    /// The mirror of RemoveA: drops `keyB` and the value's own first key.
    bool RemoveB(const TKeySecond& keyB) {
        const auto found = mKeyBDataDict.find(keyB);
        if (found == mKeyBDataDict.end() || !EraseFirstEqual(found->second)) return false;
        const TKeyFirst keyA = detail::DicValueKeys(found->second).KeyFirst();
        mKeyBDataDict.erase(found);
        mKeyADataDict.erase(keyA);
        return true;
    }

    bool TryGetValueA(const TKeyFirst& keyA, TValue& value) const {
        return Lookup(mKeyADataDict, keyA, value);
    }
    bool TryGetValueB(const TKeySecond& keyB, TValue& value) const {
        return Lookup(mKeyBDataDict, keyB, value);
    }

    /// As the one-key dictionary's Sort: the value list only, not stable.
    void Sort(const LComparer<TValue>& comparer) {
        if (comparer.IsVaild()) detail::SortValues(mValueList, comparer);
    }
    void Sort(const LComparer<TValue>* comparer) {
        if (comparer != nullptr) Sort(*comparer);
    }

    int mCapacity = 0;
    std::vector<TValue> mValueList;
    std::unordered_map<TKeyFirst, TValue> mKeyADataDict;
    std::unordered_map<TKeySecond, TValue> mKeyBDataDict;

private:
    bool EraseFirstEqual(const TValue& value) {
        const auto at = std::find(mValueList.begin(), mValueList.end(), value);
        if (at == mValueList.end()) return false;
        mValueList.erase(at);
        return true;
    }

    template <class Map, class Key>
    static bool Lookup(const Map& map, const Key& key, TValue& value) {
        const auto found = map.find(key);
        if (found == map.end()) {
            value = TValue{};
            return false;
        }
        value = found->second;
        return true;
    }
};

}  // namespace lframe
