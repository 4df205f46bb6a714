// LFrameExtension collection helpers: adding without duplicates, maps of maps, array filling and
// deep copies.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <ranges>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/JsonRecord.h"
#include "engine/log/Error.h"

namespace lframe {

/// Thrown when DeepClone cannot read back what it wrote (the type's JSON conversions disagree).
class LDeepCloneException : public engine::Error {
public:
    using Error::Error;
};

namespace LFrameExtension {
namespace detail {

template <class M>
concept MapType = requires(M& m, const typename M::key_type& k) {
    typename M::mapped_type;
    m.find(k);
    m.try_emplace(k);
};
template <class M>
concept MapOfMaps = MapType<M> && MapType<typename M::mapped_type>;
template <class C>
concept SetType = !MapType<C> && requires(C & c, const typename C::value_type& v) {
    typename C::key_type;
    c.find(v);
    c.insert(v);
};
template <class C>
concept ListType = !MapType<C> && !SetType<C> && requires(C & c, const typename C::value_type& v) {
    c.push_back(v);
    std::ranges::begin(c);
};
template <class C>
concept CollectionType = SetType<C> || ListType<C>;

template <class T>
struct isSharedPtr : std::false_type {};
template <class T>
struct isSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct isUniquePtr : std::false_type {};
template <class T, class D>
struct isUniquePtr<std::unique_ptr<T, D>> : std::true_type {};

template <class T>
struct isNestedArray : std::false_type {};
template <class T, class A>
struct isNestedArray<std::vector<T, A>> : std::true_type {};
template <class T, std::size_t N>
struct isNestedArray<std::array<T, N>> : std::true_type {};

template <class T>
T newDefault() {
    if constexpr (isSharedPtr<T>::value) {
        return std::make_shared<typename T::element_type>();
    } else if constexpr (isUniquePtr<T>::value) {
        return std::make_unique<typename T::element_type>();
    } else {
        return T{};
    }
}

template <int Rank, class Range>
void initArray(Range& array) {
    static_assert(Rank <= 3, "InitArray takes arrays of rank 1, 2 or 3");
    for (auto& element : array) {
        using E = std::remove_reference_t<decltype(element)>;
        if constexpr (isNestedArray<E>::value) {
            initArray<Rank + 1>(element);
        } else {
            element = newDefault<E>();
        }
    }
}

template <class T, class Json>
concept JsonRoundTrip = requires(const T& value, const Json& json) {
    Json(value);
    json.template get<T>();
};

// A record to read a copy into: one made fresh, so what the record does not store keeps its
// defaults; a record without a default constructor starts as a copy.
template <class T>
T freshRecord(const T& value) {
    if constexpr (std::is_default_constructible_v<T>)
        return T{};
    else
        return T(value);
}

}  // namespace detail

/// Adds `t2 → t3` to the inner map of `t` (created empty when missing) unless that inner map
/// already holds `t2`; true when added.
///
/// \code
///   std::map<int, std::map<std::string, int>> byForm;
///   lframe::LFrameExtension::Add_Ex(byForm, 1, "close", 7);  // true
///   lframe::LFrameExtension::Add_Ex(byForm, 1, "close", 9);  // false, keeps 7
/// \endcode
template <detail::MapOfMaps M>
bool Add_Ex(M& map, const typename M::key_type& t, const typename M::mapped_type::key_type& t2,
            const typename M::mapped_type::mapped_type& t3) {
    auto& inner = map.try_emplace(t).first->second;
    return inner.try_emplace(t2, t3).second;
}

/// Adds `key → value` unless the key is present; true when added.
template <detail::MapType M>
bool Add_Ex(M& map, const typename M::key_type& key, const typename M::mapped_type& value) {
    return map.try_emplace(key, value).second;
}

/// Adds `item` unless the collection (a list or a set) already contains it; true when added.
template <detail::CollectionType C>
bool Add_Ex(C& collection, const typename C::value_type& item) {
    if constexpr (detail::SetType<C>) {
        if (collection.find(item) != collection.end()) return false;
        collection.insert(item);
        return true;
    } else {
        if (std::find(std::ranges::begin(collection), std::ranges::end(collection), item) !=
            std::ranges::end(collection)) {
            return false;
        }
        collection.push_back(item);
        return true;
    }
}

/// Adds each item that is not yet contained (so repeats within `items` are added once); always
/// true.
template <detail::CollectionType C>
bool Add_Ex(C& collection, std::span<const typename C::value_type> items) {
    for (const auto& item : items) Add_Ex(collection, item);
    return true;
}
template <detail::CollectionType C>
bool Add_Ex(C& collection, std::initializer_list<typename C::value_type> items) {
    return Add_Ex(collection, std::span<const typename C::value_type>(items.begin(), items.size()));
}

/// `t3` is first reset to its empty value; false when there is no inner map for `t`, otherwise
/// whether the inner map holds `t2` (then `t3` is its value).
template <detail::MapOfMaps M>
bool TryGetValue_Ex(const M& map, const typename M::key_type& t,
                    const typename M::mapped_type::key_type& t2,
                    typename M::mapped_type::mapped_type& t3) {
    t3 = typename M::mapped_type::mapped_type{};
    const auto inner = map.find(t);
    if (inner == map.end()) return false;
    const auto found = inner->second.find(t2);
    if (found == inner->second.end()) return false;
    t3 = found->second;
    return true;
}

/// Clears every inner map, then the outer one.
template <detail::MapOfMaps M>
void Clear(M& map) {
    for (auto& entry : map) entry.second.clear();
    map.clear();
}

/// The value for `key`, or the value type's empty value when the key is absent.
template <detail::MapType M>
[[nodiscard]] typename M::mapped_type GetValue_Ex(const M& map, const typename M::key_type& key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second : typename M::mapped_type{};
}

/// The keys, in the map's own order.
template <detail::MapType M>
[[nodiscard]] std::vector<typename M::key_type> KeyToArray_Ex(const M& map) {
    std::vector<typename M::key_type> keys;
    keys.reserve(map.size());
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

/// The values, in the map's own order.
template <detail::MapType M>
[[nodiscard]] std::vector<typename M::mapped_type> ValueToArray_Ex(const M& map) {
    std::vector<typename M::mapped_type> values;
    values.reserve(map.size());
    for (const auto& entry : map) values.push_back(entry.second);
    return values;
}

/// The last element, or the element type's empty value for an empty list.
template <class T, class A>
[[nodiscard]] T LastItem(const std::vector<T, A>& list) {
    return list.empty() ? T{} : list.back();
}

/// Clears `list` and appends all `items`; always true.
template <class T, class A, std::ranges::input_range R>
bool ClearAddRange(std::vector<T, A>& list, const R& items) {
    list.clear();
    for (const auto& item : items) list.push_back(item);
    return true;
}

/// Whether an element equals `item`.
template <std::ranges::input_range R, class U>
[[nodiscard]] bool Contains(const R& array, const U& item) {
    for (const auto& element : array) {
        if (element == item) return true;
    }
    return false;
}
/// False for an absent array.
template <class T, class A, class U>
[[nodiscard]] bool Contains(const std::vector<T, A>* array, const U& item) {
    return array != nullptr && Contains(*array, item);
}

/// Sets every element to the element type's empty value (the length stays).
///
/// \code
///   std::vector<int> slots(8, 1);
///   lframe::LFrameExtension::Clear(std::span(slots));  // eight zeros
/// \endcode
template <class T, std::size_t N>
void Clear(std::span<T, N> array) {
    std::fill(array.begin(), array.end(), T{});
}
template <class T, std::size_t N>
void Clear(std::array<T, N>& array) {
    Clear(std::span<T, N>(array));
}

/// Sets every element to a newly made default instance of the element type: a fresh object for
/// elements that are shared_ptr or unique_ptr, the empty value otherwise. Arrays of rank 2 and 3
/// are nested std::vector or std::array ("std::vector<std::vector<T>>"); each is filled to the
/// bottom.
template <class T, std::size_t N>
void InitArray(std::span<T, N> array) {
    detail::initArray<1>(array);
}
template <class T, class A>
void InitArray(std::vector<T, A>& array) {
    detail::initArray<1>(array);
}
template <class T, std::size_t N>
void InitArray(std::array<T, N>& array) {
    detail::initArray<1>(array);
}

/// A deep copy of `value`. A record that lists its fields (ENGINE_JSON_FIELDS or
/// LFRAME_SERIALIZE_FIELDS, as the framework's records do) is written to an in-memory JSON value
/// through that list and read back into a new record, then its OnLoad (when it has one) runs as
/// after a load; a type with nlohmann to_json/from_json conversions goes the same way through
/// them. So the copy is exactly what the type serialises — fields it does not write come back
/// with their defaults, and the objects its shared pointers hold are copied, never shared. Any
/// other type is copied by its copy constructor, which is deep for values and containers but
/// shares whatever pointers inside it point at.
/// A shared_ptr or unique_ptr is cloned with its pointee (a null one stays null). Failures reach
/// the caller as LDeepCloneException.
template <class T>
[[nodiscard]] T DeepClone(const T& value) {
    if constexpr (detail::isSharedPtr<T>::value) {
        if (!value) return nullptr;
        return std::make_shared<typename T::element_type>(DeepClone(*value));
    } else if constexpr (detail::isUniquePtr<T>::value) {
        if (!value) return nullptr;
        return std::make_unique<typename T::element_type>(DeepClone(*value));
    } else if constexpr (engine::JsonRecord<T>) {
        T copy = detail::freshRecord(value);
        try {
            engine::readJsonValue(engine::toJsonValue(value), copy);
        } catch (const engine::JsonError& e) {
            throw LDeepCloneException(std::string("DeepClone: ") + e.what());
        }
        if constexpr (requires { copy.OnLoad(); }) copy.OnLoad();
        return copy;
    } else if constexpr (detail::JsonRoundTrip<T, nlohmann::ordered_json> ||
                         detail::JsonRoundTrip<T, nlohmann::json>) {
        using Json = std::conditional_t<detail::JsonRoundTrip<T, nlohmann::ordered_json>,
                                        nlohmann::ordered_json, nlohmann::json>;
        try {
            return Json(value).template get<T>();
        } catch (const nlohmann::json::exception& e) {
            throw LDeepCloneException(std::string("DeepClone: ") + e.what());
        }
    } else {
        static_assert(std::is_copy_constructible_v<T>,
                      "DeepClone needs JSON conversions or a copy constructor");
        return value;
    }
}

}  // namespace LFrameExtension
}  // namespace lframe
