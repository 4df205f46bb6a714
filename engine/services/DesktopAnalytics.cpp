/*
 * Records analytics events as JSON lines in a local file and, given an accepted endpoint and a
 * key, posts the same text from a worker. Events sent before the start wait in a queue that the
 * first start() empties through deliver(), which writes the line and then hands it to post().
 * post() appends to the Poster's list and schedules drain() unless a job is already emptying it.
 * The Poster is the state shared with that worker; the rest of the service is used without a lock
 * and belongs to the main thread.
 */
#include "engine/services/DesktopAnalytics.h"

#include <ctime>
#include <fstream>
#include <mutex>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/frame/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/net/detail/Curl.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/scenes/SceneManager.h"
#include "engine/services/AnalyticsReceiver.h"
#include "engine/services/detail/JsonPost.h"

namespace engine {

// Owned jointly by the service and the worker job. The address and timeouts are filled in by the
// constructor before a job can exist, so the worker reads them without the lock.
struct DesktopAnalytics::Poster {
    std::string url;
    double connectTimeoutSeconds = 0;
    double timeoutSeconds = 0;

    // Guards the key, the pending list and the draining flag below.
    std::mutex mutex;
    std::string developerKey;
    std::deque<std::pair<std::string, std::string>> pending;  // event name, JSON body
    // True from the moment a job is scheduled until drain() finds the list empty.
    bool draining = false;
};

namespace {

using Json = nlohmann::ordered_json;

// Indent -1 keeps the text on one line, which the one-event-per-line file depends on. The replace
// handler substitutes invalid UTF-8 in names or values, where the default handler would throw out
// of sendEvent().
std::string dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

/// "2024-05-21T06:03:07.250Z"
std::string utcText(std::chrono::system_clock::time_point time) {
    auto since = time.time_since_epoch();
    // floor rounds towards the earlier second, so the remainder stays within 0 to 999 ms even
    // before 1970: -0.25 s becomes second -1 and 750 ms.
    auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since - seconds).count();
    std::time_t whole = static_cast<std::time_t>(seconds.count());
    std::tm parts{};
    gmtime_r(&whole, &parts);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 4 print as 2024-05.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", parts.tm_year + 1900,
                       parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                       millis);
}

struct UrlDeleter {
    void operator()(CURLU* url) const noexcept { detail::Curl::urlCleanup(url); }
};

std::string urlPart(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    if (detail::Curl::urlGet(url, part, &value, 0) != CURLUE_OK || value == nullptr) return {};
    std::string text(value);
    // The text was allocated by libcurl and must go back through its own free function, after the
    // copy is taken.
    detail::Curl::freeMemory(value);
    return text;
}

bool isLoopbackHost(const std::string& host) {
    // libcurl reports an IPv6 host with its brackets, hence "[::1]".
    return host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

/// Empty when `endpoint` may receive events; otherwise why not.
std::string endpointProblem(const std::string& endpoint) {
    // The address is read as libcurl, which will post to it, reads it.
    if (!detail::Curl::load()) return "it cannot be read: " + detail::Curl::error();
    std::unique_ptr<CURLU, UrlDeleter> url(detail::Curl::url());
    // No flags are passed, so libcurl does not fill in a missing scheme:
    // "analytics.example.org/events" fails here.
    if (!url || detail::Curl::urlSet(url.get(), CURLUPART_URL, endpoint.c_str(), 0) != CURLUE_OK)
        return "it is not a URL";
    std::string scheme = urlPart(url.get(), CURLUPART_SCHEME);
    if (scheme == "https") return {};
    if (scheme == "http" && isLoopbackHost(urlPart(url.get(), CURLUPART_HOST))) return {};
    return "events go over https only (plain http only to this machine)";
}

// The worker's loop: takes one event at a time, oldest first, until none is left. A failed post is
// logged and the next event follows.
void drain(const std::shared_ptr<DesktopAnalytics::Poster>& poster) {
    for (;;) {
        std::pair<std::string, std::string> next;
        detail::JsonPostRequest request;
        {
            std::lock_guard lock(poster->mutex);
            if (poster->pending.empty()) {
                // Cleared under the same lock as the empty check. Otherwise post() could append in
                // between, see a job still draining and schedule none, leaving its event stranded
                // until a later one.
                poster->draining = false;
                return;
            }
            next = std::move(poster->pending.front());
            poster->pending.pop_front();
            // The key is read for each event, so a new key given to start() applies to events
            // still pending.
            request.headers.push_back("Authorization: Bearer " + poster->developerKey);
        }
        // From here the lock is released, so sendEvent() on the main thread never waits for a
        // network exchange.
        request.url = poster->url;
        request.body = std::move(next.second);
        request.connectTimeoutSeconds = poster->connectTimeoutSeconds;
        request.timeoutSeconds = poster->timeoutSeconds;
        detail::JsonPostResult result;
        // An exception becomes an ordinary failed result. If it left the loop, `draining` would
        // stay true and no later event would get a worker.
        try {
            result = detail::postJson(request);
        } catch (const std::exception& e) {
            result.error = e.what();
        }
        if (!result.succeeded)
            Log::warning("analytics: posting {0} to {1} failed: {2}", next.first, poster->url,
                         result.error);
    }
}

void post(const std::shared_ptr<DesktopAnalytics::Poster>& poster, const std::string& name,
          std::string body) {
    // Checked before anything is appended, so no event sits in the list without a job to take it.
    FrameLoop* loop = FrameLoop::current();
    if (loop == nullptr) {
        Log::warning(
            "analytics: no engine is running to post {0}; it is kept in the local file only", name);
        return;
    }
    {
        std::lock_guard lock(poster->mutex);
        poster->pending.emplace_back(name, std::move(body));
        // The running job looks at the list again before it stops, so it will pick this event up.
        if (poster->draining) return;
        poster->draining = true;
    }
    // One worker posts at a time, so the server receives the events in the order they were sent.
    loop->workers().run([poster] { drain(poster); });
}

void deliverConversionData(const std::string& receiverObjectName) {
    SceneManager* scenes = SceneManager::current();
    if (scenes == nullptr) return;
    for (const auto& scene : scenes->scenes()) {
        for (SceneObject* object : scene->rootObjects()) {
            if (object->name() != receiverObjectName) continue;
            // An object with the right name but no receiver is passed over, and the search goes
            // on; the first receiver found gets the only delivery.
            if (auto* receiver = object->getComponent<AnalyticsReceiver>()) {
                receiver->deliverConversionData({{"af_status", "Organic"}});
                return;
            }
        }
    }
    Log::info(
        "analytics: no AnalyticsReceiver on an object named {0}; the conversion data is dropped",
        receiverObjectName);
}

}  // namespace

DesktopAnalytics::DesktopAnalytics(AnalyticsConfig config) : config_(std::move(config)) {
    if (config_.endpoint.empty()) return;
    std::string problem = endpointProblem(config_.endpoint);
    if (!problem.empty()) {
        Log::warning(
            "analytics: the endpoint {0} is refused: {1}; events are kept in the local file only",
            config_.endpoint, problem);
        return;
    }
    // `endpoint_` and `poster_` are set only past the checks, so a null poster means that nothing
    // is posted.
    endpoint_ = config_.endpoint;
    poster_ = std::make_shared<Poster>();
    poster_->url = endpoint_;
    poster_->connectTimeoutSeconds = config_.connectTimeoutSeconds;
    poster_->timeoutSeconds = config_.timeoutSeconds;
}

// Posts still queued keep the poster alive in their worker job.
DesktopAnalytics::~DesktopAnalytics() = default;

std::filesystem::path DesktopAnalytics::eventsFile() {
    return Application::cachePath() / "Analytics" / "Events.jsonl";
}

void DesktopAnalytics::start(const std::string& developerKey, const std::string& appId) {
    appId_ = appId;
    if (poster_) {
        std::lock_guard lock(poster_->mutex);
        poster_->developerKey = developerKey;
    }
    if (poster_ && developerKey.empty())
        Log::warning("analytics: no developer key is set; events are kept in the local file only");
    bool first = !started_;
    // Set before the queue is emptied and the waiting request repeated; requestConversionData()
    // would otherwise just store the request again.
    started_ = true;
    Log::info("analytics: started for {0}", appId_);
    if (!first) return;
    while (!queue_.empty()) {
        Event event = std::move(queue_.front());
        queue_.pop_front();
        deliver(event);
    }
    if (conversionRequest_) {
        auto name = std::move(*conversionRequest_);
        conversionRequest_.reset();
        requestConversionData(name);
    }
}

void DesktopAnalytics::sendEvent(const std::string& name, const Parameters& parameters) {
    Event event{name, parameters, std::chrono::system_clock::now()};
    if (started_) {
        deliver(event);
        return;
    }
    // A limit of 0 needs its own branch: the size test below would hold for an empty queue, and
    // front() would then have no element to name.
    if (config_.queueLimit == 0) {
        Log::warning("analytics: not started yet and keeping no events; dropped {0}", name);
        return;
    }
    // With the default limit of 256, the 257th waiting event pushes out the first.
    if (queue_.size() >= config_.queueLimit) {
        Log::warning("analytics: {0} events wait for the start already; dropped the oldest, {1}",
                     queue_.size(), queue_.front().name);
        queue_.pop_front();
    }
    queue_.push_back(std::move(event));
}

void DesktopAnalytics::deliver(const Event& event) {
    Json record;
    record["time"] = utcText(event.time);
    // The identifier is the one known at delivery, so queued events carry the one passed to
    // start().
    record["app_id"] = appId_;
    record["event"] = event.name;
    // Created up front so that an event without parameters still has "params":{} in its line.
    record["params"] = Json::object();
    for (const auto& [key, value] : event.parameters) record["params"][key] = value;
    std::string line = dump(record);

    auto file = eventsFile();
    std::error_code ec;
    // The error code is not examined because a missing folder also makes the open below fail,
    // which the stream check reports.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << line << '\n';
    // Flushing pushes the buffered line out now, so a write error shows in the stream state tested
    // next.
    out.flush();
    if (!out) Log::warning("analytics: cannot write {0}", file.string());

    if (debugLogging_) Log::info("analytics: event {0} {1}", event.name, dump(record["params"]));

    // An event delivered while the key is empty is written to the file only; setting a key later
    // does not post it.
    bool hasKey = false;
    if (poster_) {
        std::lock_guard lock(poster_->mutex);
        hasKey = !poster_->developerKey.empty();
    }
    if (hasKey) post(poster_, event.name, std::move(line));
}

void DesktopAnalytics::requestConversionData(const std::string& receiverObjectName) {
    if (!started_) {
        // A single request is remembered, so a second one before the start replaces the first.
        conversionRequest_ = receiverObjectName;
        return;
    }
    FrameLoop* loop = FrameLoop::current();
    if (loop == nullptr) return;
    // Like a real SDK, the answer comes later, on the main thread.
    loop->mainThreadQueue().post(
        [receiverObjectName] { deliverConversionData(receiverObjectName); });
}

}  // namespace engine
