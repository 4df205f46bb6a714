// engine::WebRequest against a loopback HTTP server and real files.
#include "engine/WebRequest.h"

#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "HttpTestServer.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

class WebRequestTest : public EngineFixture {
protected:
    /// Runs frames until the request is done: workers finish between frames, so the completion
    /// lands at step 3 of the next one.
    bool finish(engine::WebRequest& request) {
        for (int i = 0; i < 2000 && !request.isDone(); ++i) {
            engine_->workers().waitIdle();
            step(0.01);
        }
        return request.isDone();
    }
    /// For waits on another thread's progress: frames with short pauses, bounded at ten seconds.
    template <class Predicate>
    bool waitUntil(Predicate done) {
        for (int i = 0; i < 10000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            step(0.01);
        }
        return done();
    }

    HttpTestServer http_;
};

TEST_F(WebRequestTest, ResultArrivesOnTheMainThreadAtAFrame) {
    http_.serve("/a.txt", "\xEF\xBB\xBFhello");
    http_.start();
    engine::WebRequest request(http_.url("/a.txt"));
    EXPECT_FALSE(request.isSent());
    request.send();
    engine_->workers().waitIdle();
    EXPECT_FALSE(request.isDone()) << "completion must wait for the frame";
    ASSERT_TRUE(finish(request));
    EXPECT_TRUE(request.succeeded()) << request.error();
    EXPECT_EQ(request.responseCode(), 200);
    EXPECT_EQ(request.bytes().size(), 8u) << "bytes keep the byte-order mark";
    EXPECT_EQ(request.text(), "hello");
    EXPECT_FLOAT_EQ(request.progress(), 1.0f);
    EXPECT_TRUE(request.error().empty());
}

TEST_F(WebRequestTest, HttpErrorStatusFailsWithStatusText) {
    http_.serveStatus("/gone", 404, "Not Found");
    http_.start();
    engine::WebRequest request(http_.url("/gone"));
    request.send();
    ASSERT_TRUE(finish(request));
    EXPECT_FALSE(request.succeeded());
    EXPECT_EQ(request.responseCode(), 404);
    EXPECT_EQ(request.error(), "HTTP 404 Not Found");
}

TEST_F(WebRequestTest, RedirectsAreFollowedButNeverToLocalFiles) {
    writeText(root_ / "secret.txt", "local");
    http_.redirect("/old", "/new");
    http_.serve("/new", "moved here");
    std::string fileUrl = "file://" + (root_ / "secret.txt").string();
    http_.redirect("/evil", fileUrl);
    http_.start();

    engine::WebRequest moved(http_.url("/old"));
    moved.send();
    engine::WebRequest evil(http_.url("/evil"));
    evil.send();
    ASSERT_TRUE(finish(moved));
    ASSERT_TRUE(finish(evil));
    EXPECT_TRUE(moved.succeeded()) << moved.error();
    EXPECT_EQ(moved.text(), "moved here");
    EXPECT_FALSE(evil.succeeded());
    EXPECT_NE(evil.text(), "local");
}

TEST_F(WebRequestTest, TimeoutEndsARequestTheServerHolds) {
    http_.serveHeld("/slow", "late");
    http_.start();
    engine::WebRequest request(http_.url("/slow"));
    request.setTimeout(1);
    request.send();
    ASSERT_TRUE(finish(request));
    EXPECT_FALSE(request.succeeded());
    EXPECT_NE(request.error().find("timed out"), std::string::npos) << request.error();
    EXPECT_TRUE(request.bytes().empty());
}

TEST_F(WebRequestTest, DestroyingARunningRequestCancelsItsTransfer) {
    http_.serveHeld("/held", "never");
    http_.serve("/next", "next");
    http_.start();
    auto config = defaultConfig();
    config.workerThreads = 1;
    makeEngine(config);
    auto held = std::make_unique<engine::WebRequest>(http_.url("/held"));
    held->send();
    engine::WebRequest next(http_.url("/next"));
    next.send();
    // One worker: the second request can only run once the first transfer has been given up,
    // and without the cancel it would wait for the server for ever (no time-out is set).
    held.reset();
    ASSERT_TRUE(waitUntil([&] { return next.isDone(); }));
    EXPECT_EQ(next.text(), "next");
}

TEST_F(WebRequestTest, FilesByUrlAndByPlainPath) {
    auto packaged = engine::Application::packagedDataPath();
    writeText(packaged / "AssetData" / "Frame Setting.json", "{\"a\":1}");
    struct Case {
        std::string url;
        bool ok;
    };
    const Case cases[] = {
        {(packaged / "AssetData" / "Frame Setting.json").string(), true},
        {"file://" + (packaged / "AssetData" / "Frame%20Setting.json").string(), true},
        {(packaged / "AssetData" / "missing.json").string(), false},
        {"file://" + (packaged / "AssetData" / "missing.json").string(), false},
        {packaged.string(), false},  // a directory is not a file
        {"gopher://127.0.0.1/x", false},
    };
    for (const auto& c : cases) {
        engine::WebRequest request(c.url);
        request.send();
        ASSERT_TRUE(finish(request)) << c.url;
        EXPECT_EQ(request.succeeded(), c.ok) << c.url << ": " << request.error();
        if (c.ok) EXPECT_EQ(request.text(), "{\"a\":1}") << c.url;
        else EXPECT_FALSE(request.error().empty()) << c.url;
    }
}

TEST_F(WebRequestTest, ProgressMovesDuringASlowBody) {
    // The body comes in four pieces; the second waits for the gate, so the test sees a transfer
    // that has started but not ended.
    const std::string piece(16 * 1024, 'x');
    http_.route("/big", [this, piece](HttpTestServer::Response& r) {
        r.length = piece.size() * 4;
        r.stream = [this, piece](const auto& write) {
            for (int i = 0; i < 4; ++i) {
                if (i == 1) http_.waitForGate();
                if (!write(piece)) return;
            }
        };
    });
    http_.start();
    engine::WebRequest request(http_.url("/big"));
    request.send();
    ASSERT_TRUE(waitUntil([&] { return request.bytesReceived() >= piece.size(); }));
    ASSERT_GE(request.bytesReceived(), piece.size());
    EXPECT_TRUE(request.keepWaiting());
    EXPECT_GT(request.progress(), 0.0f);
    EXPECT_LT(request.progress(), 1.0f);
    http_.openGate();
    ASSERT_TRUE(finish(request));
    EXPECT_TRUE(request.succeeded()) << request.error();
    EXPECT_EQ(request.bytes().size(), piece.size() * 4);
}

}  // namespace
}  // namespace lframe::test
