/*
 * Splits analytics into a start and a reporting path. InitSDK builds the lasting receiver object,
 * whose onStart then starts the service; TrackEvent_Click is static and goes straight to the
 * service, so it needs no such object.
 */
#include "front/TrackerSDK.h"

#include <ctime>

#include <fmt/format.h>

#include "engine/object/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/services/Analytics.h"
#include "engine/services/AnalyticsReceiver.h"
#include "front/FrontSettings.h"
#include "front/TrackerInAppEvents.h"

namespace front {

void TrackerSDK::InitSDK() {
    auto receiver = engine::SceneObject::create(kReceiverObjectName);
    receiver->keepAliveAcrossScenes();
    receiver->addComponent<TrackerSDK>();
    receiver->addComponent<engine::AnalyticsReceiver>();
}

void TrackerSDK::onStart() {
    auto& analytics = engine::Analytics::service();
    analytics.setDebugLogging(true);
    analytics.start(FrontSettings::current().analyticsDeveloperKey,
                    engine::Application::appIdentifier());
    // The text must stay equal to kReceiverObjectName, because the service finds the receiver by
    // the name of its object.
    analytics.requestConversionData("TrackerSDK");
}

void TrackerSDK::TrackEvent_Click(std::string_view eventKey) {
    engine::AnalyticsService::Parameters parameters{
        {std::string(TrackerInAppEvents::Custom_Param_Time),
         clickTimeText(std::chrono::system_clock::now())}};
    engine::Analytics::service().sendEvent(std::string(eventKey), parameters);
}

std::string TrackerSDK::clickTimeText(std::chrono::system_clock::time_point time) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm counts months from 0 and years from 1900: tm_mon 4 and tm_year 124 are written as 05
    // and 2024.
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", local.tm_mon + 1, local.tm_mday,
                       local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace front
