// Internal to the services: a blocking HTTP(S) POST of a JSON document, for engine workers (the
// desktop analytics back-end posts its events with it).
#pragma once

#include <string>
#include <vector>

namespace engine::detail {

struct JsonPostRequest {
    std::string url;   ///< http or https; redirects are not followed (a post is not repeated)
    std::string body;  ///< the JSON text, sent as "Content-Type: application/json"
    /// Extra header lines ("Name: value"). They may hold secrets: nothing here logs them.
    std::vector<std::string> headers;
    double connectTimeoutSeconds = 10.0;
    double timeoutSeconds = 30.0;
};

struct JsonPostResult {
    bool succeeded = false;  ///< transfer done and an HTTP status below 400
    long status = 0;         ///< 0 when no answer came
    std::string error;       ///< empty on success: "HTTP 500", "Timeout was reached"...
};

/// Posts and waits for the answer, bounded by the request's time-outs; TLS certificates are
/// checked against the system's roots and the host name. Blocks: call it on a worker
/// (Engine::workers()), never on the main thread.
[[nodiscard]] JsonPostResult postJson(const JsonPostRequest& request);

}  // namespace engine::detail
