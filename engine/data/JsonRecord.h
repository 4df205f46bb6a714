// JSON records: plain structs that list their stored fields once and are written and read as
// JSON objects by name, in declaration order.
#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/data/JsonError.h"

namespace engine {

/// The document type of every record: keeps members in the order they were written.
using OrderedJson = nlohmann::ordered_json;

/// Where a value sits in the document being read ("mFormSetting.uiLayers[2]"), for error
/// messages. Each level lives on the reader's stack and points at its parent.
class JsonPath {
public:
    JsonPath() = default;
    /// The document's root, a member of `parent`, and an element of the array `parent`. A level
    /// keeps a pointer to its parent and a view of `member`: both must outlive it.
    /// @{
    JsonPath(const JsonPath& parent, std::string_view member) : parent_(&parent), member_(member) {}
    JsonPath(const JsonPath& parent, std::size_t index)
        : parent_(&parent), index_(index), isIndex_(true) {}

    /// @}
    /// The path as text: members joined by '.', indices in brackets ("" at the root).
    [[nodiscard]] std::string str() const;
    /// Throws JsonError "<path>: expected <expected>, found <kind of found>".
    [[noreturn]] void fail(std::string_view expected, const OrderedJson& found) const;

private:
    const JsonPath* parent_ = nullptr;
    std::string_view member_;
    std::size_t index_ = 0;
    bool isIndex_ = false;
};

/// One stored field: its member name and where it lives in the record.
template <class Record, class Member>
struct JsonField {
    /// The JSON member name, and the record's data member it is stored in.
    /// @{
    std::string_view name;
    Member Record::*member;
    /// @}
};

/// How a value of type T is written and read. Specialise it for a type of your own that is not a
/// record; records themselves need only ENGINE_JSON_FIELDS.
///
/// \code
///   template <> struct engine::JsonCodec<Rgb> {   // stored as "#RRGGBB"
///       static OrderedJson write(const Rgb& c) { return c.toHex(); }
///       static void read(const OrderedJson& j, Rgb& c, const JsonPath& path) {
///           if (!j.is_string() || !Rgb::fromHex(j.get<std::string>(), c))
///               path.fail("a colour", j);
///       }
///   };
/// \endcode
template <class T>
struct JsonCodec;

/// A record: a type that declared its fields with ENGINE_JSON_FIELDS.
template <class T>
concept JsonRecord = requires(const T* record) {
    engineJsonFields(record);
};

/// Parses JSON text (a leading UTF-8 byte-order mark is skipped). Throws JsonError for every
/// failure, a number beyond the range of a double included (its message names the member).
[[nodiscard]] OrderedJson parseJson(std::string_view text);
/// Pretty: indented by four blanks, one member per line. Compact: one line, no blanks.
/// Strings that are not valid UTF-8 are written with replacement characters, never thrown on.
[[nodiscard]] std::string dumpJson(const OrderedJson& value, bool prettyPrint);

/// The JSON value of `value`.
template <class T>
[[nodiscard]] OrderedJson toJsonValue(const T& value) {
    return JsonCodec<T>::write(value);
}

/// Reads `json` into `value`. Members that the text lacks (or holds as null) keep the value they
/// had; members that name no field are ignored. Throws JsonError when a member does not fit.
template <class T>
void readJsonValue(const OrderedJson& json, T& value) {
    JsonCodec<T>::read(json, value, JsonPath{});
}

/// The record as JSON text.
template <JsonRecord R>
[[nodiscard]] std::string toJsonText(const R& record, bool prettyPrint) {
    return dumpJson(toJsonValue(record), prettyPrint);
}

/// Fills `record` from JSON text, leaving fields the text does not name as they are.
template <JsonRecord R>
void readJsonText(std::string_view text, R& record) {
    readJsonValue(parseJson(text), record);
}

/// A new record: its defaults, overwritten by what the text holds.
template <JsonRecord R>
requires std::default_initializable<R>
[[nodiscard]] R fromJsonText(std::string_view text) {
    R record{};
    readJsonText(text, record);
    return record;
}

namespace json_detail {

template <class P>
struct MemberType;
template <class M, class C>
struct MemberType<M C::*> {
    using type = M;
};

// Takes `&Record::field` also when the field is inherited (its pointer then names the base).
template <class Record, class Pointer>
constexpr auto field(std::string_view name, Pointer pointer) {
    using M = typename MemberType<Pointer>::type;
    return JsonField<Record, M>{name, static_cast<M Record::*>(pointer)};
}

template <class R>
constexpr auto fieldsOf() {
    return engineJsonFields(static_cast<const R*>(nullptr));
}

[[nodiscard]] OrderedJson floatValue(double value, bool singlePrecision);
[[nodiscard]] double readNumber(const OrderedJson& json, const JsonPath& path);

}  // namespace json_detail

/// true and false.
template <>
struct JsonCodec<bool> {
    /// The value's JSON form, and reading it back into `value`; throws JsonError
    /// (through JsonPath::fail) for anything but true or false.
    /// @{
    static OrderedJson write(bool value) { return value; }
    static void read(const OrderedJson& json, bool& value, const JsonPath& path) {
        if (!json.is_boolean()) path.fail("true or false", json);
        value = json.get<bool>();
    }
    /// @}
};

template <class T>
/// Integers, as JSON integers.
requires(std::integral<T> && !std::same_as<T, bool>) struct JsonCodec<T> {
    /// The value's JSON form, and reading it back into `value`; throws JsonError for a non-number,
    /// a fraction, and a value beyond T's range (3.0 reads as 3).
    /// @{
    static OrderedJson write(T value) { return value; }
    static void read(const OrderedJson& json, T& value, const JsonPath& path) {
        if (json.is_number_unsigned()) {
            const auto number = json.get<std::uint64_t>();
            if (!std::in_range<T>(number)) path.fail("an integer in range", json);
            value = static_cast<T>(number);
        } else if (json.is_number_integer()) {
            const auto number = json.get<std::int64_t>();
            if (!std::in_range<T>(number)) path.fail("an integer in range", json);
            value = static_cast<T>(number);
        } else if (json.is_number_float()) {
            // 3.0 is accepted for an int; 3.5 and values beyond the type's range are not.
            const double number = json.get<double>();
            const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
            const double lowest = std::is_signed_v<T> ? -limit : 0.0;
            if (number != std::trunc(number) || number < lowest || number >= limit) {
                path.fail("an integer", json);
            }
            value = static_cast<T>(number);
        } else {
            path.fail("an integer", json);
        }
    }
    /// @}
};

/// Floating-point numbers.
template <std::floating_point T>
struct JsonCodec<T> {
    // A float is written with the fewest digits that read back to the same float (0.1, not
    // 0.100000001490116). JSON has no numbers for infinities and NaN: they are written as the
    // strings "Infinity", "-Infinity" and "NaN", and read back from them.
    /// The value's JSON form, and reading it back into `value`; throws JsonError for anything but
    /// a number or one of those strings, and for a float beyond float range.
    /// @{
    static OrderedJson write(T value) {
        return json_detail::floatValue(static_cast<double>(value), std::is_same_v<T, float>);
    }
    static void read(const OrderedJson& json, T& value, const JsonPath& path) {
        const double number = json_detail::readNumber(json, path);
        if constexpr (std::is_same_v<T, float>) {
            // Beyond this a double no longer rounds to the largest float.
            constexpr double kFloatLimit = 0x1.ffffffp127;
            if (std::isfinite(number) && std::abs(number) >= kFloatLimit) {
                path.fail("a number in the range of a float", json);
            }
        }
        value = static_cast<T>(number);
    }
    /// @}
};

/// Enumerations are stored as their integer value; any value of the underlying type is accepted.
template <class T>
requires std::is_enum_v<T>
struct JsonCodec<T> {
    /// The type the value is stored as.
    using Underlying = std::underlying_type_t<T>;
    /// The value's JSON form, and reading it back into `value`; throws JsonError as the
    /// underlying type's codec does.
    /// @{
    static OrderedJson write(T value) {
        return JsonCodec<Underlying>::write(static_cast<Underlying>(value));
    }
    static void read(const OrderedJson& json, T& value, const JsonPath& path) {
        Underlying number{};
        JsonCodec<Underlying>::read(json, number, path);
        value = static_cast<T>(number);
    }
    /// @}
};

/// Strings.
template <>
struct JsonCodec<std::string> {
    /// The value's JSON form, and reading it back into `value`; throws JsonError for
    /// anything but a string.
    /// @{
    static OrderedJson write(const std::string& value) { return value; }
    static void read(const OrderedJson& json, std::string& value, const JsonPath& path) {
        if (!json.is_string()) path.fail("a string", json);
        value = json.get<std::string>();
    }
    /// @}
};

/// {"x": .., "y": ..}; a missing coordinate keeps its value.
template <>
struct JsonCodec<glm::vec2> {
    /// The value's JSON form, and reading it back into `value`; throws JsonError for a
    /// non-object or a coordinate that is not a number.
    /// @{
    static OrderedJson write(const glm::vec2& value) {
        OrderedJson json = OrderedJson::object();
        json["x"] = JsonCodec<float>::write(value.x);
        json["y"] = JsonCodec<float>::write(value.y);
        return json;
    }
    static void read(const OrderedJson& json, glm::vec2& value, const JsonPath& path) {
        if (!json.is_object()) path.fail("an object with x and y", json);
        if (const auto x = json.find("x"); x != json.end() && !x->is_null()) {
            JsonCodec<float>::read(*x, value.x, JsonPath(path, "x"));
        }
        if (const auto y = json.find("y"); y != json.end() && !y->is_null()) {
            JsonCodec<float>::read(*y, value.y, JsonPath(path, "y"));
        }
    }
    /// @}
};

/// Arrays. Reading replaces the whole list; each element starts from its type's defaults.
template <class T, class A>
struct JsonCodec<std::vector<T, A>> {
    /// The list's JSON array, and reading one into `list`; throws JsonError (naming the
    /// element's index) for a non-array or an element that does not fit.
    /// @{
    static OrderedJson write(const std::vector<T, A>& list) {
        OrderedJson json = OrderedJson::array();
        for (const auto& item : list) json.push_back(JsonCodec<T>::write(item));
        return json;
    }
    static void read(const OrderedJson& json, std::vector<T, A>& list, const JsonPath& path) {
        if (!json.is_array()) path.fail("an array", json);
        std::vector<T, A> items;
        items.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            T item{};
            if (!json[i].is_null()) JsonCodec<T>::read(json[i], item, JsonPath(path, i));
            items.push_back(std::move(item));
        }
        list = std::move(items);
    }
    /// @}
};

/// A shared value: null when absent. Reading makes a new object (a copy of the old one, when
/// there was one, overwritten by the text), so other holders of the old object see no change.
template <class T>
struct JsonCodec<std::shared_ptr<T>> {
    /// The value's JSON form, and reading it back into `value`; throws JsonError
    /// as T's codec does.
    /// @{
    static OrderedJson write(const std::shared_ptr<T>& value) {
        return value ? JsonCodec<std::remove_const_t<T>>::write(*value) : OrderedJson(nullptr);
    }
    static void read(const OrderedJson& json, std::shared_ptr<T>& value, const JsonPath& path) {
        using Plain = std::remove_const_t<T>;
        auto fresh = value ? std::make_shared<Plain>(*value) : std::make_shared<Plain>();
        JsonCodec<Plain>::read(json, *fresh, path);
        value = std::move(fresh);
    }
    /// @}
};

/// Records: an object of their fields, in declaration order.
template <JsonRecord R>
struct JsonCodec<R> {
    /// The value's JSON form, and reading it back into `value`; throws JsonError for a non-object
    /// and for a field that does not fit (its message names the member's path).
    /// @{
    static OrderedJson write(const R& record) {
        OrderedJson json = OrderedJson::object();
        std::apply(
            [&](const auto&... field) {
                ((json[std::string(field.name)] = toJsonValue(record.*(field.member))), ...);
            },
            json_detail::fieldsOf<R>());
        return json;
    }
    static void read(const OrderedJson& json, R& record, const JsonPath& path) {
        if (!json.is_object()) path.fail("an object", json);
        std::apply([&](const auto&... field) { (readField(json, record, field, path), ...); },
                   json_detail::fieldsOf<R>());
    }
    /// @}

private:
    template <class M>
    static void readField(const OrderedJson& json, R& record, const JsonField<R, M>& field,
                          const JsonPath& path) {
        const auto member = json.find(std::string(field.name));
        if (member == json.end() || member->is_null()) return;
        JsonCodec<M>::read(*member, record.*(field.member), JsonPath(path, field.name));
    }
};

}  // namespace engine

// Field lists. ENGINE_JSON_FOR_EACH(m, T, a, b, c) expands to m(T, a), m(T, b), m(T, c); the
// rescans below allow up to 256 fields.
#define ENGINE_JSON_DETAIL_PARENS ()
#define ENGINE_JSON_DETAIL_EXPAND(...)                     \
    ENGINE_JSON_DETAIL_EXPAND3(ENGINE_JSON_DETAIL_EXPAND3( \
        ENGINE_JSON_DETAIL_EXPAND3(ENGINE_JSON_DETAIL_EXPAND3(__VA_ARGS__))))
#define ENGINE_JSON_DETAIL_EXPAND3(...)                    \
    ENGINE_JSON_DETAIL_EXPAND2(ENGINE_JSON_DETAIL_EXPAND2( \
        ENGINE_JSON_DETAIL_EXPAND2(ENGINE_JSON_DETAIL_EXPAND2(__VA_ARGS__))))
#define ENGINE_JSON_DETAIL_EXPAND2(...)                    \
    ENGINE_JSON_DETAIL_EXPAND1(ENGINE_JSON_DETAIL_EXPAND1( \
        ENGINE_JSON_DETAIL_EXPAND1(ENGINE_JSON_DETAIL_EXPAND1(__VA_ARGS__))))
#define ENGINE_JSON_DETAIL_EXPAND1(...) __VA_ARGS__
#define ENGINE_JSON_FOR_EACH(macro, Type, ...) \
    __VA_OPT__(                                \
        ENGINE_JSON_DETAIL_EXPAND(ENGINE_JSON_DETAIL_FOR_EACH_STEP(macro, Type, __VA_ARGS__)))
#define ENGINE_JSON_DETAIL_FOR_EACH_STEP(macro, Type, first, ...) \
    macro(Type, first) __VA_OPT__(                                \
        , ENGINE_JSON_DETAIL_FOR_EACH_AGAIN ENGINE_JSON_DETAIL_PARENS(macro, Type, __VA_ARGS__))
#define ENGINE_JSON_DETAIL_FOR_EACH_AGAIN() ENGINE_JSON_DETAIL_FOR_EACH_STEP
#define ENGINE_JSON_DETAIL_FIELD(Type, name) ::engine::json_detail::field<Type>(#name, &Type::name)

/// Declares the stored fields of a record, in the order they are written. Place it inside the
/// class: it may name private fields, and it changes no access. Each field is a member named
/// exactly like it; a field not listed is not stored. The record must be a namespace-scope or
/// nested class (a class local to a function cannot define the friend this declares).
///
/// \code
///   struct Spawn {
///       std::string name;
///       glm::vec2 position{0, 0};
///       std::vector<int> waves;
///       ENGINE_JSON_FIELDS(Spawn, name, position, waves)
///   };
///   Spawn s = engine::fromJsonText<Spawn>(R"({"name":"gate","waves":[3,5]})");
///   std::string text = engine::toJsonText(s, true);  // position written as {"x":0.0,"y":0.0}
/// \endcode
#define ENGINE_JSON_FIELDS(Type, ...)                                                              \
    friend constexpr auto engineJsonFields(const Type*) {                                          \
        return std::make_tuple(ENGINE_JSON_FOR_EACH(ENGINE_JSON_DETAIL_FIELD, Type, __VA_ARGS__)); \
    }
