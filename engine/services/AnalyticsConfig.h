// Settings of the desktop analytics back-end; the host fills them from its configuration.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// Read when the default back-end is made (Analytics::configure() before first use). An endpoint
/// that is neither https nor http to this machine is refused then, with a warning, and events
/// are only written to the local file.
///
/// \code
///   engine::Analytics::configure({.endpoint = "https://analytics.example.org/events",
///                                 .timeoutSeconds = 15.0});
/// \endcode
struct AnalyticsConfig {
    /// Where every event is also posted as JSON; empty: events are only written to the local
    /// file. An https address, or http to this machine only (events carry the developer key).
    std::string endpoint;
    /// Events kept while the service is not started; beyond this the oldest is dropped.
    std::size_t queueLimit = 256;
    double connectTimeoutSeconds = 10.0;  ///< for each post
    double timeoutSeconds = 30.0;         ///< whole exchange of each post
};

}  // namespace engine
