// The analytics back-end of desktop hosts: a local JSON-lines record, and posts to a server.
#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/AnalyticsConfig.h"
#include "engine/services/AnalyticsService.h"

namespace engine {

/// The analytics service where no vendor SDK exists. Every delivered event is
///  1. appended as one JSON line to eventsFile() (in the cache directory):
///     {"time":"2024-05-21T06:03:07.250Z","app_id":"com.example.game","event":"level_up",
///      "params":{"level":"3"}}
///     where "time" is when the event was sent, in UTC;
///  2. when AnalyticsConfig::endpoint is set, posted as that same JSON object to the endpoint, one
///     post per event in the order sent, on an engine worker, with the developer key in an
///     "Authorization: Bearer" header. A post that fails is logged as a warning and not repeated:
///     the local file keeps the event.
///
/// The endpoint must be https, or http to this machine (127.x.x.x, localhost, ::1): the key must
/// not cross a network in the clear. Any other endpoint is refused with a warning when the
/// service is made, and nothing is posted. Without a developer key nothing is posted either.
///
/// Events sent before start() wait in a queue of AnalyticsConfig::queueLimit events; when it is
/// full the oldest is dropped with a warning. start() delivers them in the order they were sent,
/// with the times at which they were sent.
///
/// Conversion data: this platform attributes no install to a campaign, so the attribution
/// delivered is {"af_status": "Organic"}, on the main thread, one frame after the request (or
/// after start() when asked before it).
///
/// \code
///   engine::AnalyticsConfig config;
///   config.endpoint = "https://analytics.example.org/events";
///   engine::Analytics::setService(std::make_shared<engine::DesktopAnalytics>(config));
/// \endcode
class DesktopAnalytics final : public AnalyticsService {
public:
    /// A service writing every event to eventsFile() and, with an acceptable https endpoint (or
    /// plain http to this machine), posting it there. A refused endpoint is logged as a warning
    /// naming the reason, and events then go to the local file only.
    explicit DesktopAnalytics(AnalyticsConfig config = {});
    ~DesktopAnalytics() override;
    DesktopAnalytics(const DesktopAnalytics&) = delete;
    DesktopAnalytics& operator=(const DesktopAnalytics&) = delete;

    void setDebugLogging(bool on) override { debugLogging_ = on; }
    void start(const std::string& developerKey, const std::string& appId) override;
    /// Whether start() has run.
    [[nodiscard]] bool isStarted() const override { return started_; }
    void requestConversionData(const std::string& receiverObjectName) override;
    void sendEvent(const std::string& name, const Parameters& parameters) override;

    /// Application::cachePath() / "Analytics" / "Events.jsonl".
    [[nodiscard]] static std::filesystem::path eventsFile();
    /// Whether an acceptable endpoint is configured.
    [[nodiscard]] bool hasEndpoint() const noexcept { return !endpoint_.empty(); }
    /// Events sent before start() that wait in the queue.
    [[nodiscard]] std::size_t queuedEvents() const noexcept { return queue_.size(); }

    struct Poster;  // shared with the worker that posts

private:
    struct Event {
        std::string name;
        Parameters parameters;
        std::chrono::system_clock::time_point time;
    };

    void deliver(const Event& event);

    AnalyticsConfig config_;
    std::string endpoint_;  // empty when none is configured or it was refused
    std::string appId_;
    bool started_ = false;
    bool debugLogging_ = false;
    std::deque<Event> queue_;
    std::optional<std::string> conversionRequest_;  // asked before start
    std::shared_ptr<Poster> poster_;
};

}  // namespace engine
