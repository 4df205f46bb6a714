// One web request of the platform (HTTP, https, file URL or packaged file path) as a wait
// condition: sent on the first poll, its body kept as bytes and as text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame/WaitCondition.h"
#include "engine/net/WebRequest.h"

namespace lframe {

/// A GET request that a frame task waits on. It is made unsent; the first keep-waiting test
/// sends it, so a Timeout set before the wait applies. When it finishes successfully `bytes`
/// and `text` hold the body; when it fails they stay absent and the warning
/// "err = {0} url = {1}" is logged with the platform's error text and the address (its user
/// name and password, if it has any, shown as "***").
///
/// The body is held once, in `bytes`; `text` reads it as text without a copy. A body beyond
/// the platform request's size limit (engine::WebRequest::maxBodySize, 1 GiB) fails the request.
///
/// \code
///   auto request = lframe::LWebRequest::Get(url);
///   request.Timeout = 10;
///   co_await request;
///   if (request.IsValid()) Parse(*request.text);   // a std::string_view of the body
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
    /// The response body as text: a view of `bytes` (UTF-8, without a byte-order mark), absent
    /// when `bytes` is. Setting it replaces the body with the text's bytes.
    class BodyText {
    public:
        explicit BodyText(LWebRequest& owner) : owner_(&owner) {}
        BodyText(const BodyText&) = delete;
        BodyText& operator=(const BodyText&) = delete;

        [[nodiscard]] bool has_value() const noexcept { return owner_->bytes.has_value(); }
        explicit operator bool() const noexcept { return has_value(); }
        /// The text; empty when absent.
        [[nodiscard]] std::string_view operator*() const noexcept;
        [[nodiscard]] std::string_view value() const noexcept { return **this; }
        /// `request.text->size()`, as on an optional text.
        [[nodiscard]] const std::string_view* operator->() const noexcept {
            view_ = **this;
            return &view_;
        }
        [[nodiscard]] std::string str() const { return std::string(**this); }
        BodyText& operator=(std::string_view text);
        BodyText& operator=(std::nullopt_t) noexcept;
        friend bool operator==(const BodyText& a, std::string_view b) noexcept {
            return a.has_value() && *a == b;
        }

    private:
        LWebRequest* owner_;
        mutable std::string_view view_;  // what operator-> points at
    };

    /// The response body; absent until a successful finish.
    std::optional<std::vector<std::uint8_t>> bytes;
    /// The response body as text; absent until a successful finish.
    BodyText text{*this};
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
