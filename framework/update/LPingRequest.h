// A reachability ping as a wait condition: ends when the host answers or the time-out passes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/FrameAction.h"
#include "engine/frame/WaitCondition.h"
#include "engine/net/Ping.h"
#include "update/RequestResultCode.h"

namespace lframe {

/// Pings one IPv4 address from the moment it is made. A frame task waits on it; each poll
/// checks for the answer (Code OK, CallBack with the reply time in seconds) and then for the
/// time-out on real time (Code TimeOut, CallBack with the seconds elapsed). Both may happen in
/// the same poll: CallBack then runs twice and Code ends as TimeOut.
///
/// \code
///   lframe::LPingRequest request("10.0.0.1", 2.0f);
///   request.CallBack = [](float seconds) { engine::Log::info("{0}", seconds); };
///   co_await request;
///   if (request.IsTimeOut()) ShowOffline();
/// \endcode
class LPingRequest : public engine::WaitCondition {
public:
    /// Logs "Start Ping ： " with the address and starts the ping.
    LPingRequest(std::string s_ip, float timeOut);
    ~LPingRequest() override;
    LPingRequest(const LPingRequest&) = delete;
    LPingRequest& operator=(const LPingRequest&) = delete;

    /// NONE while waiting, OK once answered, TimeOut once the time-out passed.
    std::int32_t Code = RequestResultCode::NONE;
    /// The platform ping of the address; null once disposed.
    std::unique_ptr<engine::Ping> ping;
    /// Seconds to wait for the answer.
    float mTimeout = 5.0f;
    /// Real time since app start when the request was made.
    float pingTimeStemp = 0.0f;
    /// Receives the result in seconds; may be absent.
    FrameAction<float> CallBack;

    [[nodiscard]] bool IsTimeOut() const noexcept { return Code == RequestResultCode::TimeOut; }

    /// True while Code is NONE.
    bool keepWaiting() override;
    /// Code := NONE and the ping is dropped (its worker stops waiting).
    void Dispose();
};

}  // namespace lframe
