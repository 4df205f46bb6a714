// Where game code finds the analytics service.
#pragma once

#include <memory>

#include "engine/services/AnalyticsConfig.h"
#include "engine/services/AnalyticsService.h"

namespace engine {

/// The analytics service of the running engine. Unless a host or test installs another, it is a
/// DesktopAnalytics made on first use from the configuration given to configure(). The service
/// lasts one engine: destroying the engine lets go of it (the configuration stays), and the next
/// engine gets a fresh default (or what its host installs).
///
/// \code
///   engine::Analytics::configure({.endpoint = "https://analytics.example.org/events"});  // host
///   engine::Analytics::service().sendEvent("shop_opened", {});                           // game
/// \endcode
class Analytics {
public:
    /// Settings of the default back-end; takes effect when it is made (call before first use).
    static void configure(AnalyticsConfig config);
    /// The configuration last given to configure() (the defaults before).
    [[nodiscard]] static const AnalyticsConfig& config();

    /// Main thread.
    [[nodiscard]] static AnalyticsService& service();
    /// Replaces the service (a vendor SDK's adapter, a test double); nullptr goes back to the
    /// default back-end, made afresh on next use.
    static void setService(std::shared_ptr<AnalyticsService> service);
};

}  // namespace engine
