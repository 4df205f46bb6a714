// One web request of the platform (HTTP, https, file URL or packaged file path) as a wait
// condition: sent on the first poll, its body kept as bytes and as text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/frame/WaitCondition.h"
#include "engine/net/WebRequest.h"

namespace lframe {

/// A GET request that a frame task waits on. It is made unsent; the first keep-waiting test
/// sends it, so a Timeout set before the wait applies. When it finishes successfully `bytes`
/// and `text` hold the body; when it fails they stay absent and the warning
/// "err = {0} url = {1}" is logged with the platform's error text and the address.
///
/// \code
///   auto request = lframe::LWebRequest::Get(url);
///   request.Timeout = 10;
///   co_await request;
///   if (request.IsValid()) Parse(*request.text);
///   request.Dispose();
/// \endcode
class LWebRequest : public engine::WaitCondition {
public:
    explicit LWebRequest(std::string srcPath);
    ~LWebRequest() override;
    LWebRequest(const LWebRequest&) = delete;
    LWebRequest& operator=(const LWebRequest&) = delete;

    /// A new request for `srcPath`, not yet sent.
    [[nodiscard]] static LWebRequest Get(std::string srcPath) {
        return LWebRequest(std::move(srcPath));
    }

    /// The platform request (GET), made with this object; null once disposed.
    std::unique_ptr<engine::WebRequest> webRequest;
    /// The running send operation: set by the first poll, cleared by Dispose.
    engine::WebRequest* async = nullptr;
    /// The response body; absent until a successful finish.
    std::optional<std::vector<std::uint8_t>> bytes;
    /// The response body as text (UTF-8, without a byte-order mark); absent until a successful
    /// finish.
    std::optional<std::string> text;
    /// Time-out in seconds, 0 for none. Read when the request is sent (the first poll).
    int Timeout = 0;

    /// The request ended without a network error and without an HTTP error status.
    [[nodiscard]] bool IsValid() const noexcept;
    /// The address this request was made for.
    [[nodiscard]] const std::string& Url() const noexcept { return url_; }
    /// 0 to 1 while running; 1 once finished.
    [[nodiscard]] float Progress() const noexcept;

    /// True until the request has finished; sends it on the first call.
    bool keepWaiting() override;
    /// Frees the platform request (cancelling a transfer still running). Safe to call twice.
    void Dispose();

private:
    std::string url_;
    bool reported_ = false;
};

}  // namespace lframe
