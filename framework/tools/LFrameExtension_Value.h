// LFrameExtension value helpers: text to number and bool conversions that log instead of
// throwing, enumeration numbers and names, and decimal digit helpers.
#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "tools/LEnum.h"

namespace lframe::LFrameExtension {

// Every parser reads the invariant number format ('.' as decimal point, no group separators),
// whatever the process or C++ locale is, so a file written on one machine reads the same on all.

/// The text trimmed of surrounding white space (Unicode's, the ideographic space included), as a
/// signed 32-bit decimal ("+7", " -42 ").
/// Anything else logs the warning "ToInt error =[{0}]" with the text as given and returns 0.
[[nodiscard]] int ToInt(std::string_view text);
/// An unsigned 32-bit decimal, not trimmed; else the error "ToUint error {0}" and 0.
[[nodiscard]] std::uint32_t ToUint(std::string_view text);
/// A signed 64-bit decimal, not trimmed; else the error "ToLong error {0}" and 0.
[[nodiscard]] std::int64_t ToLong(std::string_view text);
/// A float ("1.5", "-2e3", ".5", "inf", "nan"), not trimmed; else the error "ToFloat error {0}"
/// and 0. A value beyond the float range is an error; one too small to represent becomes 0.
[[nodiscard]] float ToFloat(std::string_view text);
/// "True" or "False" in any letter case, blanks around allowed; else the error "ToBool error {0}"
/// and false.
[[nodiscard]] bool ToBool(std::string_view text);

/// 1 for true, 0 for false.
template <class T>
requires std::same_as<T, bool>
[[nodiscard]] constexpr float ToFloat(T value) noexcept {
    return value ? 1.0f : 0.0f;
}
/// True only for exactly 1.
template <std::floating_point T>
[[nodiscard]] constexpr bool ToBool(T value) noexcept {
    return value == T(1);
}
/// True for values greater than 0.
template <std::integral T>
[[nodiscard]] constexpr bool ToBool(T value) noexcept {
    return value > T(0);
}

/// True for zero: the absolute value is at most the smallest positive float (about 1.4e-45).
[[nodiscard]] bool EqualZero(float value) noexcept;
/// Decimal digits of a positive number; 0 for 0; 1 for any negative number.
[[nodiscard]] int GetLength(int value) noexcept;
/// The `index`-th decimal digit of `val` counted from the right, starting at 1 (of its magnitude
/// for a negative number); −1 when `index` is 0 or less or greater than GetLength(val).
[[nodiscard]] int GetSubValue(int val, int index) noexcept;

/// An enumeration value's number.
template <class E>
requires std::is_enum_v<E>
[[nodiscard]] constexpr int ToInt(E value) noexcept {
    return static_cast<int>(value);
}
[[nodiscard]] inline int ToInt(const LEnum& value) noexcept {
    return value.Value();
}
/// 0 for an absent member.
[[nodiscard]] inline int ToInt(const LEnum* value) noexcept {
    return value != nullptr ? value->Value() : 0;
}

namespace detail {

// Enumerator names are read from the compiler's description of a template instantiated on the
// value, so game code can name its enums without writing tables.
template <auto V>
constexpr std::string_view rawValueDescription() noexcept {
    return __PRETTY_FUNCTION__;
}

template <auto V>
constexpr std::string_view enumeratorName() noexcept {
    constexpr std::string_view text = rawValueDescription<V>();
    constexpr auto marker = text.find("V = ");
    if constexpr (marker == std::string_view::npos) {
        return {};
    } else {
        std::string_view name = text.substr(marker + 4);
        name = name.substr(0, name.find_first_of(";]"));
        if (name.empty() || name.front() == '(' || (name.front() >= '0' && name.front() <= '9') ||
            name.front() == '-') {
            return {};  // "(E)5": a number with no enumerator
        }
        if (const auto scope = name.rfind("::"); scope != std::string_view::npos)
            name = name.substr(scope + 2);
        return name;
    }
}

// Names are looked up for the numbers in this range; other numbers print as their decimal text.
inline constexpr int kEnumNameMin = -128;
inline constexpr int kEnumNameMax = 255;

template <class E>
constexpr int enumNameLow() {
    using U = std::underlying_type_t<E>;
    return std::cmp_less(std::numeric_limits<U>::min(), kEnumNameMin)
               ? kEnumNameMin
               : static_cast<int>(std::numeric_limits<U>::min());
}
template <class E>
constexpr int enumNameHigh() {
    using U = std::underlying_type_t<E>;
    return std::cmp_greater(std::numeric_limits<U>::max(), kEnumNameMax)
               ? kEnumNameMax
               : static_cast<int>(std::numeric_limits<U>::max());
}

template <class E, int... I>
constexpr auto enumNameTable(std::integer_sequence<int, I...>) {
    return std::array<std::string_view, sizeof...(I)>{
        enumeratorName<static_cast<E>(enumNameLow<E>() + I)>()...};
}

template <class E>
inline constexpr auto kEnumNames =
    enumNameTable<E>(std::make_integer_sequence<int, enumNameHigh<E>() - enumNameLow<E>() + 1>{});

}  // namespace detail

/// The enumerator's name ("Sound" for EAudioUsageType::Sound); a number without an enumerator,
/// or outside −128..255, gives its decimal text.
template <class E>
requires std::is_enum_v<E>
[[nodiscard]] std::string Name(E value) {
    const auto number = static_cast<std::underlying_type_t<E>>(value);
    if (std::cmp_greater_equal(number, detail::enumNameLow<E>()) &&
        std::cmp_less_equal(number, detail::enumNameHigh<E>())) {
        const auto name = detail::kEnumNames<E>[static_cast<std::size_t>(
            static_cast<long long>(number) - detail::enumNameLow<E>())];
        if (!name.empty()) return std::string(name);
    }
    return fmt::format("{}", number);
}
[[nodiscard]] inline std::string Name(const LEnum& value) {
    return value.Name();
}

namespace detail {

template <class T>
struct isSmartPointer : std::false_type {};
template <class T>
struct isSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct isSmartPointer<std::unique_ptr<T, D>> : std::true_type {};

/// Appends the text form of `value` that the text helpers print: texts as they are, numbers in
/// the invariant format (shortest form that reads back the same), bools as "True"/"False",
/// enumerations by name, LEnum members by name; an absent value (null pointer, empty optional)
/// adds nothing.
template <class T>
void AppendText(std::string& out, const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, std::nullptr_t>) {
        return;
    } else if constexpr (std::is_same_v<V, bool>) {
        out += value ? "True" : "False";
    } else if constexpr (std::is_same_v<V, char>) {
        out += value;
    } else if constexpr (std::is_array_v<V> &&
                         std::is_same_v<std::remove_cv_t<std::remove_extent_t<V>>, char>) {
        out += std::string_view(value);
    } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
        if (value != nullptr) out += value;
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        out += std::string_view(value);
    } else if constexpr (std::is_arithmetic_v<V>) {
        fmt::format_to(std::back_inserter(out), "{}", value);
    } else if constexpr (std::is_enum_v<V>) {
        out += Name(value);
    } else if constexpr (std::is_base_of_v<LEnum, V>) {
        out += value.Name();
    } else if constexpr (std::is_pointer_v<V> || isSmartPointer<V>::value) {
        if (value) AppendText(out, *value);
    } else if constexpr (requires {
                             value.has_value();
                             *value;
                         }) {
        if (value.has_value()) AppendText(out, *value);
    } else if constexpr (requires { value.ToString(); }) {
        out += value.ToString();
    } else {
        fmt::format_to(std::back_inserter(out), "{}", value);
    }
}

template <class T>
[[nodiscard]] std::string TextOf(const T& value) {
    std::string out;
    AppendText(out, value);
    return out;
}

}  // namespace detail

}  // namespace lframe::LFrameExtension
