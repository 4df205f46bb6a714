// GET requests for http, https and file addresses and for plain file paths, run on the
// engine's workers and completed on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame/AsyncOperation.h"

namespace engine {

/// One GET request. It is made idle; send() hands it to an engine worker, and its results appear
/// on the main thread in phase Completions of a later frame, when it becomes done.
///
/// Addresses: "http://" and "https://" URLs (redirects are followed, TLS certificates are checked
/// against the system's roots), "file://" URLs, and plain file paths, which are read directly
/// (that is how packaged files are read). Any other scheme fails.
///
/// Characters that never stand in a URL as they are (blanks, bytes beyond ASCII...) are
/// percent-encoded before sending; escape file names joined into an address with
/// encodeUrlPath() (Url.h) yourself, since '#', '?' and '%' keep their meaning here.
///
/// A request succeeds when the transfer ended without a network error and, for HTTP, with a
/// status below 400. On failure error() says why ("HTTP 404 Not Found", "Timeout was reached",
/// "No such file or directory: /x/y"...). A body larger than maxBodySize() (1 GiB unless set;
/// what counts is the body as delivered, after any content decoding) fails the request with
/// "Response body larger than the limit of N bytes".
///
/// The body is held once: bytes() is the buffer the transfer filled, text() is made from it on
/// demand, and takeBytes() hands the buffer over without a copy.
///
/// Destroying a request that is still running cancels its transfer; nothing is reported then.
///
/// \code
///   engine::WebRequest request("https://assets.example.org/VersionCode.json");
///   request.setTimeout(10);
///   request.send();
///   co_await request;   // in a frame task
///   if (request.succeeded()) use(request.text()); else engine::Log::warning(request.error());
/// \endcode
class WebRequest : public AsyncOperation {
public:
    /// An idle request for `url`; nothing is checked or fetched before send().
    explicit WebRequest(std::string url);
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// The address given, before any percent-encoding.
    [[nodiscard]] const std::string& url() const noexcept { return url_; }

    /// Whole-transfer time-out in seconds; 0 (the default) means none. Read when sent.
    /// Negative values are stored as 0.
    /// @{
    void setTimeout(int seconds) noexcept { timeoutSeconds_ = seconds < 0 ? 0 : seconds; }
    [[nodiscard]] int timeout() const noexcept { return timeoutSeconds_; }
    /// @}

    /// The largest body accepted, in bytes; read when sent.
    /// @{
    void setMaxBodySize(std::uint64_t bytes) noexcept { maxBodySize_ = bytes; }
    [[nodiscard]] std::uint64_t maxBodySize() const noexcept { return maxBodySize_; }
    /// @}
    /// The limit until set: 1 GiB.
    static constexpr std::uint64_t kDefaultMaxBodySize = std::uint64_t{1} << 30;

    /// Starts the transfer on a worker. Main thread; an engine must exist. Later calls do nothing.
    void send();
    /// Whether send() was called.
    [[nodiscard]] bool isSent() const noexcept { return sent_; }

    /// Valid once done: no network error and no HTTP error status.
    [[nodiscard]] bool succeeded() const noexcept { return succeeded_; }
    /// The platform's error text; empty unless the request failed.
    [[nodiscard]] const std::string& error() const noexcept { return error_; }
    /// HTTP status of the final response; 0 for files and for transfers that got no answer.
    [[nodiscard]] long responseCode() const noexcept { return responseCode_; }

    /// The body received (also the body of an HTTP error response).
    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const noexcept { return bytes_; }
    /// The body as UTF-8 text, without a leading byte-order mark.
    [[nodiscard]] std::string text() const;
    /// Moves the body out (bytes() is empty afterwards).
    [[nodiscard]] std::vector<std::uint8_t> takeBytes() noexcept { return std::move(bytes_); }

    /// Body bytes received so far; safe to ask while the transfer runs.
    [[nodiscard]] std::uint64_t bytesReceived() const noexcept;

    /// Also refreshes progress() from the running transfer, so a frame task that waits on the
    /// request sees its progress move.
    bool keepWaiting() override;

    struct Completion;  // shared by the request and the worker running it

private:
    void finish();

    std::string url_;
    int timeoutSeconds_ = 0;
    std::uint64_t maxBodySize_ = kDefaultMaxBodySize;
    bool sent_ = false;
    bool succeeded_ = false;
    long responseCode_ = 0;
    std::string error_;
    std::vector<std::uint8_t> bytes_;
    std::shared_ptr<Completion> transfer_;
};

}  // namespace engine
