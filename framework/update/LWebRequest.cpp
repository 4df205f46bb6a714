#include "update/LWebRequest.h"

#include "engine/log/Log.h"
#include "engine/platform/Url.h"

namespace lframe {

// webRequest is declared before url_, so it is built from srcPath before the move empties it.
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
            bytes = async->takeBytes();
        } else {
            engine::Log::warning("err = {0} url = {1}", async->error(), engine::redactUrl(url_));
        }
    }
    return false;
}

std::string_view LWebRequest::BodyText::operator*() const noexcept {
    if (!owner_->bytes) return {};
    std::string_view body(reinterpret_cast<const char*>(owner_->bytes->data()),
                          owner_->bytes->size());
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    return body;
}

LWebRequest::BodyText& LWebRequest::BodyText::operator=(std::string_view text) {
    // Built before the old body goes: `text` may be a view of it.
    std::vector<std::uint8_t> body(text.begin(), text.end());
    owner_->bytes = std::move(body);
    return *this;
}

LWebRequest::BodyText& LWebRequest::BodyText::operator=(std::nullopt_t) noexcept {
    owner_->bytes.reset();
    return *this;
}

void LWebRequest::Dispose() {
    // This points at the object webRequest owns and must not outlive it. With both null IsValid is
    // false even after a success, so ask it before disposing; `bytes` stays.
    async = nullptr;
    webRequest.reset();
}

}  // namespace lframe
