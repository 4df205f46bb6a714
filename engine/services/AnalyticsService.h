// The attribution analytics service as game code sees it: one interface, whatever SDK is behind it.
#pragma once

#include <map>
#include <string>

namespace engine {

/// What an attribution analytics SDK offers a game: start it with the app's developer key and
/// identifier, send named events with text parameters, and ask for the install's attribution
/// ("conversion data"). Reach the running one through engine::Analytics::service().
///
/// Events may be sent before start(): they are kept and delivered in order once it runs (how
/// many are kept is the back-end's choice; see DesktopAnalytics). Everything here is called on
/// the main thread. Failures inside the service (a file it cannot write, a server that does not
/// answer) are the service's own: it logs them and goes on, callers get no error.
///
/// \code
///   auto& analytics = engine::Analytics::service();
///   analytics.start(developerKey, engine::Application::appIdentifier());
///   analytics.sendEvent("level_up", {{"level", "3"}});
/// \endcode
class AnalyticsService {
public:
    /// An event's parameters, or the attribution: names to text values.
    using Parameters = std::map<std::string, std::string>;

    virtual ~AnalyticsService() = default;

    /// Verbose logging of what the service does (every event sent, at info level).
    virtual void setDebugLogging(bool on) = 0;
    /// Starts delivery. Calling it again only takes the new key and identifier. Never throws: a
    /// back-end that cannot deliver (no key, no reachable server) says so in the log as a warning
    /// and keeps the events locally.
    virtual void start(const std::string& developerKey, const std::string& appId) = 0;
    /// Whether start() has run.
    [[nodiscard]] virtual bool isStarted() const = 0;
    /// Asks for the install's attribution; it arrives on the main thread at the AnalyticsReceiver
    /// component of the root scene object named `receiverObjectName`.
    virtual void requestConversionData(const std::string& receiverObjectName) = 0;
    /// Sends an event, or queues it until start(). Never throws: a delivery that fails, or an
    /// event dropped from a full queue, is logged as a warning.
    virtual void sendEvent(const std::string& name, const Parameters& parameters) = 0;
};

}  // namespace engine
