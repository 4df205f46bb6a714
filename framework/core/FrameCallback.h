// FrameCallback: a stored callback of any FrameAction/FrameFunc signature, for tables that hold
// callbacks of several signatures side by side (event ids, data-change ids).
#pragma once

#include <any>
#include <concepts>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "core/FrameAction.h"
#include "core/LInvalidCastException.h"

namespace lframe {

namespace detail {
template <class C>
struct IsMulticastCallback : std::false_type {};
template <class R, class... Args>
struct IsMulticastCallback<MulticastCallback<R, Args...>> : std::true_type {};

template <class E>
struct IsOptionalEnum : std::false_type {};
template <class E>
struct IsOptionalEnum<std::optional<E>> : std::is_enum<E> {};
}  // namespace detail

/// An event id: a value of any enumeration, an optional one, or std::nullopt (the absent id).
template <class E>
concept FrameEventId =
    std::is_enum_v<E> || detail::IsOptionalEnum<E>::value || std::same_as<E, std::nullopt_t>;

/// The table key of an event id: the enumeration's integer value; an absent id counts as 0.
/// Values of different enumerations with the same number share one key.
template <FrameEventId E>
[[nodiscard]] constexpr int EventKey(const E& id) noexcept {
    if constexpr (std::is_enum_v<E>) {
        return static_cast<int>(static_cast<std::underlying_type_t<E>>(id));
    } else if constexpr (std::same_as<E, std::nullopt_t>) {
        return 0;
    } else {
        return id.has_value() ? EventKey(*id) : 0;
    }
}

/// Holds one FrameAction or FrameFunc, or nothing. An empty callback is stored as nothing, so an
/// entry whose callbacks were all removed reads as absent and takes any signature again.
///
/// \code
///   lframe::FrameCallback stored = lframe::FrameAction<int>(onHit);
///   auto hit = stored.As<lframe::FrameAction<int>>();      // the stored list
///   auto none = stored.TryAs<lframe::FrameAction<>>();     // absent: another signature
///   stored.As<lframe::FrameAction<>>();                    // throws LInvalidCastException
/// \endcode
class FrameCallback {
public:
    FrameCallback() noexcept = default;

    template <class R, class... Args>
    FrameCallback(const MulticastCallback<R, Args...>& callback) {
        if (callback) value_ = callback;
    }

    /// True when a non-empty callback is stored.
    [[nodiscard]] explicit operator bool() const noexcept { return value_.has_value(); }

    /// The stored callback's type; typeid(void) when absent.
    [[nodiscard]] const std::type_info& Type() const noexcept { return value_.type(); }

    /// Whether the stored callback is exactly a C.
    template <class C>
    requires detail::IsMulticastCallback<C>::value [[nodiscard]] bool Is() const noexcept {
        return value_.type() == typeid(C);
    }

    /// The stored callback as a C: absent when nothing is stored; throws LInvalidCastException
    /// when a callback of another type is stored.
    template <class C>
    requires detail::IsMulticastCallback<C>::value [[nodiscard]] C As() const {
        if (!value_.has_value()) return C{};
        if (const C* callback = std::any_cast<C>(&value_)) return *callback;
        throw LInvalidCastException(value_.type(), typeid(C));
    }

    /// The stored callback as a C, or absent when nothing or another type is stored.
    template <class C>
    requires detail::IsMulticastCallback<C>::value [[nodiscard]] C TryAs() const noexcept {
        const C* callback = std::any_cast<C>(&value_);
        return callback != nullptr ? *callback : C{};
    }

private:
    std::any value_;
};

}  // namespace lframe
