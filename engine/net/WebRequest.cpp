// A GET request: its transfer runs on a worker, its completion on the main thread.
#include "engine/net/WebRequest.h"

#include <algorithm>

#include "engine/frame/FrameLoop.h"
#include "engine/net/detail/Transfer.h"

namespace engine {

// Shared by the request, the worker's job and the posted completion, so the transfer's buffers
// stay valid when the request is destroyed early.
struct WebRequest::Completion {
    detail::Transfer transfer;
    // Main thread only: the request to complete, or null once it has gone.
    WebRequest* owner = nullptr;
};

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

WebRequest::~WebRequest() {
    if (transfer_) {
        // Asks the transfer to stop without waiting for it; the cleared owner makes a completion
        // that is already queued do nothing.
        transfer_->transfer.cancelled = true;
        transfer_->owner = nullptr;
    }
}

void WebRequest::send() {
    if (sent_) return;
    sent_ = true;
    auto& engine = FrameLoop::instance();
    transfer_ = std::make_shared<Completion>();
    transfer_->transfer.url = url_;
    transfer_->transfer.timeoutSeconds = timeoutSeconds_;
    transfer_->transfer.maxBodySize = maxBodySize_;
    transfer_->owner = this;
    engine.workers().run([c = transfer_, &queue = engine.mainThreadQueue()] {
        detail::perform(c->transfer);
        queue.post([c] {
            if (c->owner != nullptr) c->owner->finish();
        });
    });
}

void WebRequest::finish() {
    // Emptying the member makes bytesReceived() switch from the live counter to the stored body.
    // complete() comes last, so whoever it wakes finds the results in place.
    auto c = std::move(transfer_);
    succeeded_ = c->transfer.succeeded;
    responseCode_ = c->transfer.responseCode;
    error_ = std::move(c->transfer.error);
    bytes_ = std::move(c->transfer.body);
    c->owner = nullptr;
    complete();
}

std::string WebRequest::text() const {
    std::size_t skip = 0;
    // The size test comes first, so a body shorter than the three-byte mark is not read past its
    // end.
    if (bytes_.size() >= 3 && bytes_[0] == 0xEF && bytes_[1] == 0xBB && bytes_[2] == 0xBF) skip = 3;
    return std::string(reinterpret_cast<const char*>(bytes_.data()) + skip, bytes_.size() - skip);
}

std::uint64_t WebRequest::bytesReceived() const noexcept {
    if (transfer_) return transfer_->transfer.received.load(std::memory_order_relaxed);
    return bytes_.size();
}

bool WebRequest::keepWaiting() {
    if (transfer_ && !isDone()) {
        // The counters are atomic because the worker may be updating them. An expected length of 0
        // leaves progress as it was and avoids a division by zero; 50 of 200 bytes gives 0.25, and
        // 500 of 200 is held at 1.
        auto expected = transfer_->transfer.expected.load(std::memory_order_relaxed);
        auto received = transfer_->transfer.received.load(std::memory_order_relaxed);
        // A compressed transfer announces its compressed length: clamp.
        if (expected > 0)
            setProgress(std::min(1.0f, static_cast<float>(static_cast<double>(received) /
                                                          static_cast<double>(expected))));
    }
    return AsyncOperation::keepWaiting();
}

}  // namespace engine
