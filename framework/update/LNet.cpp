#include "update/LNet.h"

namespace lframe {

void LNet::CreatePing(std::string ip, float timeOut, FrameAction<float> callback) {
    startTask(PingCoroutine(std::move(ip), timeOut, std::move(callback)));
}

engine::FrameTask LNet::PingCoroutine(std::string ip, float timeOut, FrameAction<float> callback) {
    // Owned by the task's frame: a task stopped early disposes the request with it.
    std::unique_ptr<LPingRequest> request = CreatePingAsync(std::move(ip), timeOut);
    request->CallBack = std::move(callback);
    co_await *request;
    request->Dispose();
}

std::unique_ptr<LPingRequest> LNet::CreatePingAsync(std::string ip, float timeOut) {
    return std::make_unique<LPingRequest>(std::move(ip), timeOut);
}

}  // namespace lframe
