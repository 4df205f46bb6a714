// Click events through the analytics service, from before the start to after it.
#include "front/TrackerSDK.h"

#include <chrono>
#include <ctime>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/services/AnalyticsReceiver.h"
#include "engine/services/DesktopAnalytics.h"
#include "front/TrackerInAppEvents.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

namespace lframe::test {
namespace {

using front::TrackerInAppEvents;
using front::TrackerSDK;
using Json = nlohmann::json;

class TrackerSDKTest : public EngineFixture {
protected:
    // Parses one JSON object per line, so the vector keeps the order in which the events were
    // written. A malformed line throws from Json::parse and fails the test.
    static std::vector<Json> storedEvents() {
        std::istringstream in(readText(engine::DesktopAnalytics::eventsFile()));
        std::vector<Json> out;
        for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
        return out;
    }
};

TEST_F(TrackerSDKTest, ClicksBeforeTheStartArriveInOrderOnceTheReceiverHasStarted) {
    TrackerSDK::TrackEvent_Click(TrackerInAppEvents::Custom_SKipVideo);
    TrackerSDK::TrackEvent_Click(TrackerInAppEvents::Custom_GotoFans);
    step();
    // InitSDK has not run yet, so a whole frame passes and both clicks are still unwritten.
    EXPECT_TRUE(storedEvents().empty());

    TrackerSDK::InitSDK();
    const auto& roots = engine_->keptAliveScene().rootObjects();
    // Fatal on a mismatch, because roots[0] below would be out of range in an empty scene.
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "TrackerSDK");
    EXPECT_NE(roots[0]->getComponent<TrackerSDK>(), nullptr);
    EXPECT_NE(roots[0]->getComponent<engine::AnalyticsReceiver>(), nullptr);
    EXPECT_TRUE(storedEvents().empty());  // the service starts before the component's first frame

    // The component's first frame lets the two held clicks through, so the two made after it must
    // land behind them.
    step();
    TrackerSDK::TrackEvent_Click(TrackerInAppEvents::Custom_GotoFans);
    TrackerSDK::TrackEvent_Click(TrackerInAppEvents::Custom_GotoFans);
    auto events = storedEvents();
    ASSERT_EQ(events.size(), 4u);
    // The first two entries are the clicks made before InitSDK, the last two those made after the
    // frame. A held click that was lost, repeated or sent late would change the count or this
    // order.
    const char* order[] = {"af_SKipVideo", "af_GotoFans", "af_GotoFans", "af_GotoFans"};
    // Checks the layout of the digits only; exact values are tested through clickTimeText with
    // fixed times.
    const std::regex clickTime("[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["event"], order[i]);
        EXPECT_EQ(events[i]["app_id"], engine::Application::appIdentifier());
        ASSERT_EQ(events[i]["params"].size(), 1u);
        EXPECT_TRUE(
            std::regex_match(events[i]["params"]["af_param_time"].get<std::string>(), clickTime))
            << events[i]["params"];
    }
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Log,
                                      "analytics: event af_SKipVideo {\"af_param_time\":"));

    step();  // the conversion data comes to the receiver on this object
    EXPECT_TRUE(
        log_.contains(engine::LogType::Log,
                      "analytics: conversion data for TrackerSDK: {\"af_status\":\"Organic\"}"));
}

TEST(TrackerSDKClickTime, IsTheLocalTimeWrittenMonthDayYearOnA24HourClock) {
    // A POSIX TZ offset counts hours west of UTC, so CST-8 is eight hours ahead: 1716271387 is
    // 06:03:07 UTC and reads 14:03:07. XST11 is eleven hours behind, which takes 03:04:05 on
    // January 2 back to 16:04:05 on January 1, so the date must follow the zone too.
    const std::tuple<const char*, std::time_t, const char*> cases[] = {
        {"CST-8", 1716271387, "05/21/2024 14:03:07"},
        {"UTC0", 1735787045, "01/02/2025 03:04:05"},
        {"XST11", 1735787045, "01/01/2025 16:04:05"},
    };
    for (const auto& [zone, time, expected] : cases) {
        // Lives for one pass of the loop, so each case is formatted under its own zone.
        const ScopedEnv local("TZ", zone);
        EXPECT_EQ(TrackerSDK::clickTimeText(std::chrono::system_clock::from_time_t(time)), expected)
            << zone;
    }
}

}  // namespace
}  // namespace lframe::test
