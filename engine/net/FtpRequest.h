// FTP requests on libcurl: one upload, listing or directory command against an FTP server, with
// credentials, passive mode and a time-out, run synchronously or in the background.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/log/Error.h"
#include "engine/net/FtpUploadStream.h"

namespace engine {

/// An FTP request failed. The text is libcurl's description ("Access denied: 530",
/// "Failed to connect to 127.0.0.1 port 21 after 0 ms: Connection refused"...); it never
/// holds the password. `replyCode()` is the server's last reply code, 0 when it sent none.
class FtpError : public Error {
public:
    /// The failure `message` (libcurl's text) and the server's last reply code.
    explicit FtpError(const std::string& message, long replyCode = 0)
        : Error(message), replyCode_(replyCode) {}
    /// The server's last reply code, 0 when it sent none.
    [[nodiscard]] long replyCode() const noexcept { return replyCode_; }

private:
    long replyCode_;
};

/// What the server answered to a finished request.
struct FtpResponse {
    /// The server's last reply code (226 after a transfer, 257 after MKD...).
    long statusCode = 0;
    /// The names an "NLST" request received, one a line.
    std::string listing;
};

namespace detail {
struct FtpTransfer;
}

/// One FTP request for an address "ftp://host[:port]/path", made with create() and set up
/// before it starts. Three methods:
///  - "NLST": lists the names in the directory the address names (a trailing '/' is implied);
///  - "MKD": makes the directory the address names (its path relative to the login directory;
///    "ftp://host//abs" for an absolute one);
///  - "STOR": uploads to the address; the data goes through the request stream.
///
/// getResponse() runs a request on the caller's thread. An upload runs in the background:
/// beginGetRequestStream() starts it, and its callback runs on one of the FTP requests' own
/// worker threads once the server accepts data (or the request has failed); there,
/// endGetRequestStream() gives the stream (or throws the failure). After the stream is closed,
/// beginGetResponse() calls back, on those threads again, once the server has confirmed the
/// upload; endGetResponse() gives the answer or throws. Callbacks of different requests run in
/// parallel, in any order.
///
/// At most connectionLimit() connections to one server are open at once; requests beyond it
/// wait their turn. The limit starts at 2.
///
/// Address paths are sent as given; characters that cannot stand in an address (blanks, '#',
/// '?', a '%' that starts no escape...) are escaped first, so a local file name can be used as
/// it is. Line breaks in a path are refused.
///
/// Failures throw FtpError: from create() for an address that is not an ftp address, from the
/// end...() calls and getResponse() for a request that failed or was aborted.
///
/// \code
///   auto request = engine::FtpRequest::create("ftp://192.0.2.10/Android/ui.b");
///   request->setMethod("STOR");
///   request->setCredentials("uploader", password);
///   request->setContentLength(size);
///   request->beginGetRequestStream([request] {            // on an FTP worker thread
///       auto stream = request->endGetRequestStream();
///       stream->write(bytes.data(), bytes.size());
///       stream->close();
///       request->beginGetResponse([request] { request->endGetResponse(); });
///   });
/// \endcode
class FtpRequest {
public:
    /// Throws FtpError when libcurl cannot be loaded, or `url` is not an ftp:// address (a line
    /// break, a bad host, a path that does not decode to a plain name).
    [[nodiscard]] static std::shared_ptr<FtpRequest> create(const std::string& url);
    ~FtpRequest();
    FtpRequest(const FtpRequest&) = delete;
    FtpRequest& operator=(const FtpRequest&) = delete;

    /// The address given to create().
    [[nodiscard]] const std::string& url() const noexcept { return url_; }

    /// "STOR", "NLST" or "MKD" (the default is "NLST"); anything else throws FtpError.
    void setMethod(const std::string& method);
    /// The login; with an empty user (the default) the request logs in anonymously.
    void setCredentials(std::string user, std::string password);
    /// Binary ("TYPE I", the default) or ASCII transfers.
    void setUseBinary(bool binary) noexcept { binary_ = binary; }
    /// false closes the connection after the request instead of keeping it for the next one.
    void setKeepAlive(bool keepAlive) noexcept { keepAlive_ = keepAlive; }
    /// Passive mode (the default) or active mode.
    void setUsePassive(bool passive) noexcept { passive_ = passive; }
    /// The size of the upload in bytes; the request fails when the stream sends another amount.
    void setContentLength(std::int64_t length) noexcept { contentLength_ = length; }
    /// Time-out of the whole request in milliseconds (the default is 100,000).
    void setTimeout(long milliseconds) noexcept { timeoutMs_ = milliseconds; }

    /// Runs an "NLST" or "MKD" request on the caller's thread. Throws FtpError for an upload, a
    /// request that was aborted or has run already, and when the connection or the server fails
    /// (with the server's reply code when there is one).
    [[nodiscard]] FtpResponse getResponse();

    /// Starts an upload ("STOR") in the background; `callback` runs once, on an FTP worker.
    /// Throws FtpError when the method is not "STOR" or the request was aborted or has started.
    void beginGetRequestStream(std::function<void()> callback);
    /// Waits for the stream of a started upload; throws FtpError when the request failed first.
    [[nodiscard]] std::unique_ptr<FtpUploadStream> endGetRequestStream();
    /// `callback` runs once, on an FTP worker, when the started request has finished. Throws
    /// FtpError when the request was aborted, or is an upload that was not started with
    /// beginGetRequestStream().
    void beginGetResponse(std::function<void()> callback);
    /// Waits for the end of a started request: the answer, or FtpError.
    [[nodiscard]] FtpResponse endGetResponse();

    /// Ends a running request at once (its end...() calls throw); nothing once it has finished.
    void abort();

    /// Connections to one server open at once, for the requests started from now on.
    static void setConnectionLimit(int connections);
    /// The current limit (2 until set; values below 1 are stored as 1).
    [[nodiscard]] static int connectionLimit();
    /// Blocks until no request runs in the background and no callback is pending or running.
    /// For tools that must wait for their uploads, for tests and for shutdown.
    static void waitIdle();

private:
    explicit FtpRequest(std::string url, std::string curlUrl, std::string path);
    [[nodiscard]] std::shared_ptr<detail::FtpTransfer> makeTransfer() const;

    std::string url_;
    std::string curlUrl_;  // escaped; for MKD the server's root
    std::string path_;     // the decoded path after the host's '/'
    std::string method_ = "NLST";
    std::string user_;
    std::string password_;
    bool binary_ = true;
    bool keepAlive_ = true;
    bool passive_ = true;
    std::int64_t contentLength_ = -1;
    long timeoutMs_ = 100000;
    bool aborted_ = false;
    std::shared_ptr<detail::FtpTransfer> transfer_;  // once started
};

}  // namespace engine
