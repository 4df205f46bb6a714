#include "update/LWebRequest.h"

#include "engine/log/Log.h"

namespace lframe {

LWebRequest::LWebRequest(std::string srcPath)
    : webRequest(std::make_unique<engine::WebRequest>(srcPath)), url_(std::move(srcPath)) {}

LWebRequest::~LWebRequest() {
    Dispose();
}

bool LWebRequest::IsValid() const noexcept {
    const engine::WebRequest* request = async != nullptr ? async : webRequest.get();
    return request != nullptr && request->isDone() && request->succeeded();
}

float LWebRequest::Progress() const noexcept {
    return async != nullptr ? async->progress() : 0.0f;
}

bool LWebRequest::keepWaiting() {
    if (async == nullptr) {
        // Disposed before it ever ran: nothing to wait for.
        if (!webRequest) return false;
        webRequest->setTimeout(Timeout);
        webRequest->send();
        async = webRequest.get();
    }
    if (async->keepWaiting()) return true;
    if (!reported_) {
        reported_ = true;
        if (async->succeeded()) {
            bytes = async->bytes();
            text = async->text();
        } else {
            engine::Log::warning("err = {0} url = {1}", async->error(), url_);
        }
    }
    return false;
}

void LWebRequest::Dispose() {
    async = nullptr;
    webRequest.reset();
}

}  // namespace lframe
