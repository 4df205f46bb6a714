// The desktop analytics back-end: its JSON-lines record, the queue before start, and posts to a
// loopback server.
#include "engine/services/DesktopAnalytics.h"

#include <regex>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/object/SceneObject.h"
#include "engine/services/AnalyticsReceiver.h"
#include "support/EngineFixture.h"
#include "support/HttpTestServer.h"

namespace lframe::test {
namespace {

using engine::DesktopAnalytics;
using Json = nlohmann::ordered_json;

class DesktopAnalyticsTest : public EngineFixture {
protected:
    static std::vector<std::string> lines() {
        std::istringstream in(readText(DesktopAnalytics::eventsFile()));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    static std::vector<std::string> eventNames() {
        std::vector<std::string> names;
        for (const auto& line : lines())
            names.push_back(Json::parse(line).at("event").get<std::string>());
        return names;
    }
};

TEST_F(DesktopAnalyticsTest, EachEventIsOneJsonLineInTheCacheDirectory) {
    DesktopAnalytics analytics;
    analytics.start("", "com.example.game");
    analytics.sendEvent("level_up", {{"level", "3"}, {"name", "报名"}});
    analytics.sendEvent("quit", {});

    EXPECT_EQ(DesktopAnalytics::eventsFile(),
              root_.path() / "cache" / "Analytics" / "Events.jsonl");
    auto stored = lines();
    ASSERT_EQ(stored.size(), 2u);
    Json first = Json::parse(stored[0]);
    std::vector<std::string> keys;
    for (const auto& item : first.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"time", "app_id", "event", "params"}));
    EXPECT_TRUE(std::regex_match(
        first["time"].get<std::string>(),
        std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}Z")))
        << first["time"];
    EXPECT_EQ(first["app_id"], "com.example.game");
    EXPECT_EQ(first["event"], "level_up");
    EXPECT_EQ(first["params"], Json::parse(R"({"level":"3","name":"报名"})"));
    EXPECT_EQ(stored[1], Json::parse(stored[1]).dump());  // compact, one line
    EXPECT_EQ(Json::parse(stored[1])["params"], Json::object());
}

TEST_F(DesktopAnalyticsTest, EventsSentBeforeTheStartWaitInABoundedQueueAndArriveInOrder) {
    DesktopAnalytics analytics({.queueLimit = 3});
    for (const char* name : {"e1", "e2", "e3", "e4", "e5"}) analytics.sendEvent(name, {});
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(analytics.queuedEvents(), 3u);
    EXPECT_EQ(log_.texts(engine::LogType::Warning),
              (std::vector<std::string>{
                  "analytics: 3 events wait for the start already; dropped the oldest, e1",
                  "analytics: 3 events wait for the start already; dropped the oldest, e2"}));

    analytics.start("", "app");
    analytics.sendEvent("e6", {});
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"e3", "e4", "e5", "e6"}));

    analytics.start("", "app");  // a second start delivers nothing twice
    EXPECT_EQ(eventNames().size(), 4u);
}

TEST_F(DesktopAnalyticsTest, EveryEventIsPostedInOrderAsItsJsonLineWithTheKey) {
    HttpTestServer server;
    server.serve("/events", "ok");
    server.start();
    DesktopAnalytics analytics({.endpoint = server.url("/events")});
    analytics.sendEvent("before", {{"k", "v"}});
    analytics.start("devkey22lettersanddig1", "app");
    analytics.sendEvent("after1", {});
    analytics.sendEvent("after2", {});
    engine_->workers().waitIdle();

    auto received = server.receivedRequests();
    auto stored = lines();
    ASSERT_EQ(received.size(), 3u);
    ASSERT_EQ(stored.size(), 3u);
    for (std::size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].method, "POST");
        EXPECT_EQ(received[i].path, "/events");
        EXPECT_EQ(received[i].body, stored[i]);
        EXPECT_EQ(received[i].headers["content-type"], "application/json");
        EXPECT_EQ(received[i].headers["authorization"], "Bearer devkey22lettersanddig1");
    }
    step();
    EXPECT_EQ(log_.count(engine::LogType::Warning), 0);
}

TEST_F(DesktopAnalyticsTest, APostThatFailsIsLoggedAndTheEventStaysInTheFile) {
    HttpTestServer server;
    server.serveStatus("/events", 500, "Internal Server Error");
    server.start();
    DesktopAnalytics analytics({.endpoint = server.url("/events")});
    analytics.start("key", "app");
    analytics.sendEvent("lost_post", {});
    engine_->workers().waitIdle();
    step();

    EXPECT_TRUE(log_.contains(
        engine::LogType::Warning,
        "analytics: posting lost_post to " + server.url("/events") + " failed: HTTP 500"));
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"lost_post"}));
}

TEST_F(DesktopAnalyticsTest, OnlyHttpsEndpointsOrPlainHttpToThisMachineReceiveTheKey) {
    const std::pair<const char*, bool> cases[] = {
        {"https://analytics.example.org/events", true},
        {"http://127.0.0.1:8080/events", true},
        {"http://localhost/events", true},
        {"http://[::1]/events", true},
        {"http://analytics.example.org/events", false},
        {"ftp://127.0.0.1/events", false},
        {"not an address", false},
    };
    for (const auto& [endpoint, accepted] : cases) {
        log_.clear();
        DesktopAnalytics analytics({.endpoint = endpoint});
        EXPECT_EQ(analytics.hasEndpoint(), accepted) << endpoint;
        EXPECT_EQ(log_.count(engine::LogType::Warning), accepted ? 0 : 1) << endpoint;
    }
}

TEST_F(DesktopAnalyticsTest, WithoutADeveloperKeyNothingIsPosted) {
    HttpTestServer server;
    server.serve("/events", "ok");
    server.start();
    DesktopAnalytics analytics({.endpoint = server.url("/events")});
    analytics.start("", "app");
    analytics.sendEvent("kept_here", {});
    engine_->workers().waitIdle();

    EXPECT_TRUE(server.receivedRequests().empty());
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"kept_here"}));
    EXPECT_TRUE(log_.contains(
        engine::LogType::Warning,
        "analytics: no developer key is set; events are kept in the local file only"));
}

TEST_F(DesktopAnalyticsTest, ConversionDataReachesTheReceiverOnTheNamedObjectAfterTheStart) {
    auto object = engine::SceneObject::create("Attribution");
    std::vector<engine::AnalyticsService::Parameters> delivered;
    object->addComponent<engine::AnalyticsReceiver>()->onConversionData = [&](const auto& data) {
        delivered.push_back(data);
    };
    DesktopAnalytics analytics;
    analytics.requestConversionData("Attribution");
    analytics.requestConversionData("Nobody");  // the later request replaces the earlier
    analytics.requestConversionData("Attribution");
    step();
    EXPECT_TRUE(delivered.empty());

    analytics.start("", "app");
    EXPECT_TRUE(delivered.empty());  // it comes on the main thread, later
    step();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], (engine::AnalyticsService::Parameters{{"af_status", "Organic"}}));

    analytics.requestConversionData("Nobody");
    step();
    EXPECT_TRUE(log_.contains(engine::LogType::Log,
                              "analytics: no AnalyticsReceiver on an object named Nobody; the "
                              "conversion data is dropped"));
}

}  // namespace
}  // namespace lframe::test
