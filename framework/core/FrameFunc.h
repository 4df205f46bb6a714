// FrameFunc: the multicast callback with a result; the result type comes last in its arguments.
#pragma once

#include <tuple>

#include "core/FrameAction.h"

namespace lframe {

namespace detail {

// Moves the leading types into the argument list until only the result type is left.
template <class Done, class... Rest>
struct FrameFuncOf;

template <class... Done, class Result>
struct FrameFuncOf<std::tuple<Done...>, Result> {
    using type = MulticastCallback<Result, Done...>;
};

template <class... Done, class Next, class... Rest>
struct FrameFuncOf<std::tuple<Done...>, Next, Rest...>
    : FrameFuncOf<std::tuple<Done..., Next>, Rest...> {};

}  // namespace detail

/// A callback with a result: `FrameFunc<R>` takes nothing, `FrameFunc<T1, T2, R>` takes a T1
/// and a T2. Invoking runs every callable in order and returns the last one's result; the list
/// rules are FrameAction's.
///
/// \code
///   using lframe::LFrameExtension::DoFrameFunc;
///   lframe::FrameFunc<int, std::string> toPath([](int id) { return "UI/Form_" +
///   std::to_string(id); }); std::string path = DoFrameFunc(toPath, 7);  // "UI/Form_7"
/// \endcode
template <class... Ts>
requires(sizeof...(Ts) >=
         1) using FrameFunc = typename detail::FrameFuncOf<std::tuple<>, Ts...>::type;

}  // namespace lframe
