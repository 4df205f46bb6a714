// LNet: the network module. Measures whether and how fast a host answers a ping.
#pragma once

#include <memory>
#include <string>

#include "core/FrameAction.h"
#include "core/LBase_Module.h"
#include "engine/object/FrameTask.h"
#include "update/LPingRequest.h"

namespace lframe {

/// Reachability pings for the game; the framework itself never calls it. Several pings may run
/// at once, each with its own request.
///
/// \code
///   auto& net = lframe::LFrame::GetModule<lframe::LNet>();
///   net.CreatePing("10.0.0.1", 2.0f, [](float seconds) { engine::Log::info("{0} s", seconds); });
///   // or, inside a frame task:
///   auto request = net.CreatePingAsync("10.0.0.1", 2.0f);
///   co_await *request;
///   bool online = !request->IsTimeOut();
/// \endcode
class LNet : public LBase_Module {
public:
    /// Starts PingCoroutine on this module and returns at once. `callback` may be absent.
    void CreatePing(std::string ip, float timeOut, FrameAction<float> callback);
    /// Pings `ip`, hands the result in seconds to `callback` (reply time, or the elapsed time
    /// once `timeOut` has passed) and disposes the request, also when stopped early.
    engine::FrameTask PingCoroutine(std::string ip, float timeOut, FrameAction<float> callback);
    /// A new request; making it starts the ping.
    [[nodiscard]] std::unique_ptr<LPingRequest> CreatePingAsync(std::string ip, float timeOut);
};

}  // namespace lframe
