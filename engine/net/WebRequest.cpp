// libcurl transfers on a worker; plain paths are read straight from disk.
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include <curl/curl.h>

#include "engine/frame/Engine.h"
#include "engine/net/Url.h"

namespace engine {

struct WebRequest::Transfer {
    std::string url;
    int timeoutSeconds = 0;
    std::uint64_t maxBodySize = 0;
    bool tooLarge = false;
    bool encoded = false;  // the response names a content encoding: its length is not the body's
    std::atomic<bool> cancelled{false};
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> expected{0};  // 0 while unknown

    // Written by the worker; read on the main thread only after the completion it posted runs.
    bool succeeded = false;
    long responseCode = 0;
    std::string error;
    std::vector<std::uint8_t> body;
    std::string statusLine;  // of the last response, for the error text

    // Main thread only: the request to complete, or null once it has gone.
    WebRequest* owner = nullptr;
};

namespace {

using Transfer = WebRequest::Transfer;

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

std::string limitText(std::uint64_t limit) {
    return "Response body larger than the limit of " + std::to_string(limit) + " bytes";
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    std::size_t n = size * count;
    if (n > t.maxBodySize - std::min<std::uint64_t>(t.body.size(), t.maxBodySize)) {
        t.tooLarge = true;
        return 0;  // ends the transfer
    }
    t.body.insert(t.body.end(), reinterpret_cast<const std::uint8_t*>(data),
                  reinterpret_cast<const std::uint8_t*>(data) + n);
    t.received.store(t.body.size(), std::memory_order_relaxed);
    return n;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    std::size_t n = size * count;
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        t.statusLine = line;
        // A redirect's body is not the final body.
        t.body.clear();
        t.received.store(0, std::memory_order_relaxed);
        t.encoded = false;
    } else if (startsWithNoCase(line, "content-encoding:")) {
        t.encoded = true;
    } else if (startsWithNoCase(line, "content-length:") && !t.encoded) {
        // Room for the whole body at once: no copies while it grows (a limit above the length
        // announced is checked as the body comes).
        const auto length = std::strtoull(line.c_str() + 15, nullptr, 10);
        if (length > 0 && length <= t.maxBodySize) t.body.reserve(length);
    }
    return n;
}

int onProgress(void* user, curl_off_t dltotal, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    if (dltotal > 0)
        t.expected.store(static_cast<std::uint64_t>(dltotal), std::memory_order_relaxed);
    return t.cancelled.load(std::memory_order_relaxed) ? 1 : 0;
}

/// "HTTP/1.1 404 Not Found" -> "HTTP 404 Not Found"; "HTTP/2 500" -> "HTTP 500".
std::string httpErrorText(const Transfer& t) {
    std::string text = "HTTP " + std::to_string(t.responseCode);
    auto first = t.statusLine.find(' ');
    if (first != std::string::npos) {
        auto second = t.statusLine.find(' ', first + 1);
        // Appended in place: GCC 12 at -O3 misreads `" " + substr(...)` as an overlapping copy
        // (a -Wrestrict false positive).
        if (second != std::string::npos && second + 1 < t.statusLine.size())
            text.append(" ").append(t.statusLine, second + 1, std::string::npos);
    }
    return text;
}

void runCurl(Transfer& t) {
    CurlHandle curl(curl_easy_init());
    if (!curl) {
        t.error = "Cannot create a transfer handle";
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL* h = curl.get();
    const std::string url = toValidUrl(t.url);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server must never send us to a local file.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_USERAGENT, "LFrame");
    curl_easy_setopt(h, CURLOPT_TIMEOUT, static_cast<long>(t.timeoutSeconds));
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::uint64_t>(t.maxBodySize, INT64_MAX)));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);

    CURLcode result = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &t.responseCode);
    if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        t.error = limitText(t.maxBodySize);
        t.body = {};
        return;
    }
    if (result != CURLE_OK) {
        t.error = errorBuffer[0] != '\0' ? std::string(errorBuffer)
                                         : std::string(curl_easy_strerror(result));
        return;
    }
    if (t.responseCode >= 400) {
        t.error = httpErrorText(t);
        return;
    }
    t.succeeded = true;
}

void readPlainFile(Transfer& t) {
    std::error_code ec;
    std::filesystem::path path(t.url);
    if (!std::filesystem::is_regular_file(path, ec)) {
        t.error = (ec ? ec.message()
                      : std::string(std::filesystem::exists(path) ? "Not a file"
                                                                  : "No such file or directory")) +
                  ": " + t.url;
        return;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        t.error = std::string(std::strerror(errno)) + ": " + t.url;
        return;
    }
    struct stat st {};
    const std::uint64_t size = ::fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    if (size > t.maxBodySize) {
        ::close(fd);
        t.error = limitText(t.maxBodySize);
        return;
    }
    t.expected.store(size, std::memory_order_relaxed);
    // Read straight into the body, in pieces so that a cancel is seen. A file that grew since
    // its size was taken goes on through a buffer, still within the limit.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    t.body.reserve(static_cast<std::size_t>(size));
    while (!t.cancelled.load(std::memory_order_relaxed)) {
        const std::size_t at = t.body.size();
        ssize_t n = 0;
        if (at < size) {
            const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size - at));
            t.body.resize(at + want);
            n = ::read(fd, t.body.data() + at, want);
            t.body.resize(at + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        } else {
            char buffer[64 * 1024];
            n = ::read(fd, buffer, sizeof buffer);
            if (n > 0 && static_cast<std::uint64_t>(n) > t.maxBodySize - at) {
                t.error = limitText(t.maxBodySize);
                break;
            }
            if (n > 0) t.body.insert(t.body.end(), buffer, buffer + n);
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            t.error = "Read error: " + t.url;
            break;
        }
        if (n == 0) break;
        t.received.store(t.body.size(), std::memory_order_relaxed);
    }
    ::close(fd);
    if (!t.error.empty()) {
        t.body = {};
        return;
    }
    t.succeeded = !t.cancelled.load(std::memory_order_relaxed);
}

}  // namespace

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

WebRequest::~WebRequest() {
    if (transfer_) {
        transfer_->cancelled = true;
        transfer_->owner = nullptr;
    }
}

void WebRequest::send() {
    if (sent_) return;
    sent_ = true;
    initCurlOnce();
    auto& engine = Engine::instance();
    transfer_ = std::make_shared<Transfer>();
    transfer_->url = url_;
    transfer_->timeoutSeconds = timeoutSeconds_;
    transfer_->maxBodySize = maxBodySize_;
    transfer_->owner = this;
    engine.workers().run([t = transfer_, &queue = engine.mainThreadQueue()] {
        if (hasUrlScheme(t->url))
            runCurl(*t);
        else
            readPlainFile(*t);
        queue.post([t] {
            if (t->owner != nullptr) t->owner->finish();
        });
    });
}

void WebRequest::finish() {
    auto t = std::move(transfer_);
    succeeded_ = t->succeeded;
    responseCode_ = t->responseCode;
    error_ = std::move(t->error);
    bytes_ = std::move(t->body);
    t->owner = nullptr;
    complete();
}

std::string WebRequest::text() const {
    std::size_t skip = 0;
    if (bytes_.size() >= 3 && bytes_[0] == 0xEF && bytes_[1] == 0xBB && bytes_[2] == 0xBF) skip = 3;
    return std::string(reinterpret_cast<const char*>(bytes_.data()) + skip, bytes_.size() - skip);
}

std::uint64_t WebRequest::bytesReceived() const noexcept {
    if (transfer_) return transfer_->received.load(std::memory_order_relaxed);
    return bytes_.size();
}

bool WebRequest::keepWaiting() {
    if (transfer_ && !isDone()) {
        auto expected = transfer_->expected.load(std::memory_order_relaxed);
        auto received = transfer_->received.load(std::memory_order_relaxed);
        // A compressed transfer announces its compressed length: clamp.
        if (expected > 0)
            setProgress(std::min(1.0f, static_cast<float>(static_cast<double>(received) /
                                                          static_cast<double>(expected))));
    }
    return AsyncOperation::keepWaiting();
}

}  // namespace engine
