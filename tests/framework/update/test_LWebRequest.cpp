// LWebRequest as a wait condition of frame tasks, against a loopback server and packaged files.
#include "update/LWebRequest.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"
#include "support/HttpTestServer.h"

namespace lframe::test {
namespace {

// Takes a request through its life as something a coroutine awaits: made, sent by the first poll,
// finished by a worker, then read. run() starts a frame task on the host object and alternates
// between letting the workers finish and stepping one frame. A failure shows as an absent body and
// one warning, and Dispose ends a wait early.
class Host : public engine::Behaviour {};

// The coroutine holds plain pointers, so the request and the flag must outlive the wait.
engine::FrameTask waitOn(LWebRequest* request, bool* ended) {
    co_await *request;
    *ended = true;
}

class LWebRequestTest : public EngineFixture {
protected:
    LWebRequestTest() : host_(engine::SceneObject::create("Host")->addComponent<Host>().get()) {}

    /// Waits on `request` in a frame task; workers finish between frames. True when it ended.
    bool run(LWebRequest& request) {
        bool ended = false;
        host_->startTask(waitOn(&request, &ended));
        for (int i = 0; i < 2000 && !ended; ++i) {
            // Real time passes here and not in the frames. Without it the 2000 steps could be used
            // up before a slow answer has arrived.
            engine_->workers().waitIdle();
            step(0.01);
        }
        return ended;
    }

    Host* host_;
    HttpTestServer http_;
};

TEST_F(LWebRequestTest, SentOnTheFirstPollAndBodyKeptTwice) {
    http_.serve("/VersionCode.json", "\xEF\xBB\xBF{\"v\":1}");
    http_.start();
    auto request = LWebRequest::Get(http_.url("/VersionCode.json"));
    // Five frames pass without a poll, which shows that time alone does not send the request.
    step(0.01, 5);
    engine_->workers().waitIdle();
    EXPECT_TRUE(http_.requests().empty()) << "made, not sent";
    EXPECT_FALSE(request.bytes.has_value());
    ASSERT_TRUE(run(request));
    EXPECT_EQ(http_.requests().size(), 1u);
    ASSERT_TRUE(request.IsValid());
    ASSERT_TRUE(request.bytes.has_value());
    // Three bytes of byte order mark and seven of JSON: bytes keeps the mark, text drops it.
    EXPECT_EQ(request.bytes->size(), 10u);
    EXPECT_EQ(request.text, "{\"v\":1}");
    EXPECT_EQ(log_.count(engine::LogType::Warning), 0);
}

TEST_F(LWebRequestTest, FailuresLeaveTheBodyAbsentAndWarnOnce) {
    http_.serveStatus("/missing.b", 404, "Not Found");
    http_.serveHeld("/held", "late");
    http_.start();

    LWebRequest notFound(http_.url("/missing.b"));
    ASSERT_TRUE(run(notFound));
    EXPECT_FALSE(notFound.IsValid());
    EXPECT_FALSE(notFound.bytes.has_value());
    EXPECT_FALSE(notFound.text.has_value());
    EXPECT_TRUE(log_.contains(engine::LogType::Warning,
                              "err = HTTP 404 Not Found url = " + http_.url("/missing.b")));

    // The time-out is set before the first poll and must apply.
    LWebRequest late(http_.url("/held"));
    late.Timeout = 1;
    ASSERT_TRUE(run(late));
    EXPECT_FALSE(late.IsValid());
    EXPECT_FALSE(late.bytes.has_value());
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Warning, "timed out"));
    // Polls once more after the end; the count below would be 3 if this reported the time-out
    // again.
    EXPECT_FALSE(late.keepWaiting());
    EXPECT_EQ(log_.count(engine::LogType::Warning), 2) << "each failure is reported once";
}

TEST_F(LWebRequestTest, SlowBodyArrivesWhole) {
    http_.route("/slow", [](HttpTestServer::Response& r) {
        r.length = 4 * 1000;
        r.stream = [](const auto& write) {
            for (int i = 0; i < 4; ++i) {
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(30));  // the server is slow, not the test
                // A failed write means that the client has gone, so the rest is not sent.
                if (!write(std::string(1000, static_cast<char>('a' + i)))) return;
            }
        };
    });
    http_.start();
    LWebRequest request(http_.url("/slow"));
    request.Timeout = 30;
    ASSERT_TRUE(run(request));
    ASSERT_TRUE(request.IsValid());
    EXPECT_EQ(request.text->size(), 4000u);
    // Offsets 2999 and 3000 are the last byte of the third block and the first of the fourth, so a
    // lost or swapped block would show here.
    EXPECT_EQ(request.text->substr(2999, 2), "cd");
    EXPECT_FLOAT_EQ(request.Progress(), 1.0f);
}

TEST_F(LWebRequestTest, PackagedFilesByPathAndFileUrl) {
    auto file = engine::Application::packagedDataPath() / "AssetData" / "FrameSetting.json";
    writeText(file, "\xEF\xBB\xBF{\"UseFrame\":true}");
    // The path begins with a slash, so the second form gets the three slashes of a file URL with
    // an empty host.
    for (const std::string& url : {file.generic_string(), "file://" + file.generic_string()}) {
        LWebRequest request(url);
        ASSERT_TRUE(run(request)) << url;
        ASSERT_TRUE(request.IsValid()) << url;
        EXPECT_EQ(request.text, "{\"UseFrame\":true}") << url;
    }
    LWebRequest missing(
        (engine::Application::packagedDataPath() / "nothing.json").generic_string());
    ASSERT_TRUE(run(missing));
    EXPECT_FALSE(missing.IsValid());
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Warning, "url = " + missing.Url()));
}

TEST_F(LWebRequestTest, DisposeEndsTheWaitAndCancels) {
    http_.serveHeld("/held", "never");
    http_.start();
    LWebRequest unsent(http_.url("/held"));
    // Disposed before any poll, so there is no transfer to cancel.
    unsent.Dispose();
    EXPECT_FALSE(unsent.keepWaiting()) << "a disposed request has nothing to wait for";

    LWebRequest running(http_.url("/held"));
    // This first poll is what sends the request, which is why async is set right after it.
    EXPECT_TRUE(running.keepWaiting());
    EXPECT_NE(running.async, nullptr);
    running.Dispose();
    EXPECT_EQ(running.async, nullptr);
    EXPECT_EQ(running.webRequest, nullptr);
    EXPECT_FALSE(running.keepWaiting());
    engine_->workers().waitIdle();  // returns only because the transfer was cancelled
}

}  // namespace
}  // namespace lframe::test
