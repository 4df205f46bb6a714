/*
 * Sends one JSON body with libcurl and blocks until the transfer ends. The header list is built
 * first, then the options are set on a fresh handle, and the outcome is folded into a result with
 * the status and an error text. The handle, list and error buffer are local, so calls share none
 * of them.
 */
#include "engine/services/detail/JsonPost.h"

#include <memory>

#include "engine/net/detail/Curl.h"
#include "engine/net/detail/TransferHandle.h"

namespace engine::detail {
namespace {

// Reporting the full size tells libcurl the data was taken; a smaller number would abort the
// transfer. Without a callback libcurl writes the answer to stdout.
std::size_t discardBody(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// Rounds to the nearest millisecond: 0.25 gives 250. Zero or less gives 0, which libcurl reads as
// its default connect time-out, or as no limit for the whole transfer.
long milliseconds(double seconds) {
    return seconds <= 0 ? 0L : static_cast<long>(seconds * 1000.0 + 0.5);
}

}  // namespace

JsonPostResult postJson(const JsonPostRequest& request) {
    JsonPostResult result;
    if (!Curl::load()) {
        result.error = Curl::error();
        return result;
    }
    TransferHandle curl(TransferHandle::Reuse::None);
    if (!curl) {
        result.error = "Cannot create a transfer handle";
        return result;
    }
    std::unique_ptr<curl_slist, CurlListDeleter> headers(
        Curl::slistAppend(nullptr, "Content-Type: application/json"));
    // No "Expect: 100-continue" round trip: an event is small, and some servers never answer it.
    std::vector<std::string> lines{"Expect:"};
    lines.insert(lines.end(), request.headers.begin(), request.headers.end());
    for (const auto& line : lines) {
        // On failure libcurl leaves the old list as it was, so `headers` still owns and frees it.
        curl_slist* grown = Curl::slistAppend(headers.get(), line.c_str());
        if (grown == nullptr) {
            result.error = "Out of memory";
            return result;
        }
        // Appending to a list that has entries returns the same head, so reset() without this
        // release() would free the list it is about to keep.
        static_cast<void>(headers.release());
        headers.reset(grown);
    }

    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL* h = curl.get();
    Curl::setopt(h, CURLOPT_URL, request.url.c_str());
    Curl::setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl::setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    Curl::setopt(h, CURLOPT_NOSIGNAL, 1L);
    Curl::setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl::setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    Curl::setopt(h, CURLOPT_USERAGENT, "LFrame");
    Curl::setopt(h, CURLOPT_POST, 1L);
    // libcurl keeps this pointer instead of copying the body, so the request must stay unchanged
    // until perform() returns. The explicit size below lets the body go without a terminating
    // zero.
    Curl::setopt(h, CURLOPT_POSTFIELDS, request.body.data());
    Curl::setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    Curl::setopt(h, CURLOPT_HTTPHEADER, headers.get());
    Curl::setopt(h, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(request.connectTimeoutSeconds));
    Curl::setopt(h, CURLOPT_TIMEOUT_MS, milliseconds(request.timeoutSeconds));
    Curl::setopt(h, CURLOPT_WRITEFUNCTION, &discardBody);

    CURLcode code = curl.perform();
    // Read even after a failed transfer: a time-out in the middle of a 200 answer gives status 200
    // with `succeeded` false.
    Curl::getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
    if (code != CURLE_OK) {
        result.error = errorBuffer[0] != '\0' ? std::string(errorBuffer)
                                              : std::string(Curl::easyStrerror(code));
    } else if (result.status >= 400) {
        result.error = "HTTP " + std::to_string(result.status);
    } else {
        result.succeeded = true;
    }
    return result;
}

}  // namespace engine::detail
