/*
 * Turns a platform ping into a pollable wait: the constructor starts ping and clock, and
 * keepWaiting sets Code and reports through CallBack.
 */
#include "update/LPingRequest.h"

#include "core/LFrameExtension_Callbacks.h"
#include "engine/frame/FrameTime.h"
#include "engine/log/Log.h"

namespace lframe {

LPingRequest::LPingRequest(std::string s_ip, float timeOut) {
    Code = RequestResultCode::NONE;
    engine::Log::info("Start Ping \xEF\xBC\x9A " + s_ip);
    ping = std::make_unique<engine::Ping>(std::move(s_ip));
    mTimeout = timeOut;
    pingTimeStemp = engine::Time::realtimeSinceStartup();
}

LPingRequest::~LPingRequest() {
    Dispose();
}

bool LPingRequest::keepWaiting() {
    const float elapsed = engine::Time::realtimeSinceStartup() - pingTimeStemp;
    if (ping && ping->isDone()) {
        Code = RequestResultCode::OK;
        // The ping's time is in milliseconds: 250 is reported as 0.25.
        LFrameExtension::DoFrameAction(CallBack, static_cast<float>(ping->time()) / 1000.0f);
    }
    if (elapsed > mTimeout) {
        Code = RequestResultCode::TimeOut;
        LFrameExtension::DoFrameAction(CallBack, elapsed);
    }
    return Code == RequestResultCode::NONE;
}

void LPingRequest::Dispose() {
    // Resetting Code also clears the outcome, so IsTimeOut has to be read before Dispose.
    Code = RequestResultCode::NONE;
    ping.reset();
}

}  // namespace lframe
