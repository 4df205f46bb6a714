// Result codes shared by the framework's wait condition objects (web, asset and ping requests).
#pragma once

#include <cstdint>

namespace lframe {

/// The state a request keeps while a frame task waits on it.
///
/// \code
///   if (request.Code == lframe::RequestResultCode::TimeOut) ShowOffline();
/// \endcode
struct RequestResultCode {
    /// Pending, or reset.
    static constexpr std::int32_t NONE = -1;
    /// Done.
    static constexpr std::int32_t OK = 0;
    /// Bad address. Defined for requests; no framework operation sets it.
    static constexpr std::int32_t UrlError = -499;
    /// Timed out (reachability pings).
    static constexpr std::int32_t TimeOut = -500;
};

}  // namespace lframe
