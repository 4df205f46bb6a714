// engine::Ping: a real ICMP echo of 127.0.0.1 and the injectable backend. Nothing here sends a
// packet beyond the loopback network.
#include "engine/net/Ping.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/log/Error.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

/// Answers at once with a fixed reply or silence; when held, waits until its ping is cancelled.
class HeldBackend final : public engine::PingBackend {
public:
    explicit HeldBackend(std::optional<std::uint32_t> answer) : answer_(answer) {}
    engine::Result<std::uint32_t> echo(const std::string&, std::chrono::milliseconds,
                                       const std::atomic<bool>& cancelled) override {
        if (!hold_) {
            if (answer_) return *answer_;
            return engine::Failure{"silent"};
        }
        while (!cancelled.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return engine::Failure{"cancelled"};
    }
    bool hold_ = false;

private:
    std::optional<std::uint32_t> answer_;
};

// Steps the engine by hand, since a ping's result becomes visible only during a frame.
class PingTest : public EngineFixture {
protected:
    // The backend is static and shared by all pings, so an injected one would otherwise reach into
    // the next test.
    ~PingTest() override { engine::Ping::setBackend(nullptr); }

    bool settle(const engine::Ping& ping) {
        // The echo finishes on a worker first, then a frame publishes it. 2000 rounds bound the
        // loop if the ping never settles.
        for (int i = 0; i < 2000 && !ping.isDone() && !ping.failed(); ++i) {
            engine_->workers().waitIdle();
            step(0.01);
        }
        return ping.isDone() || ping.failed();
    }
};

TEST_F(PingTest, LoopbackAnswersARealEcho) {
    engine::Ping ping("127.0.0.1");
    // -1 is the time of a ping that has no answer yet.
    EXPECT_EQ(ping.time(), -1);
    ASSERT_TRUE(settle(ping));
    // Only a missing right to open the socket skips the test; another failure still fails it
    // below.
    if (ping.failed() && ping.error().rfind("Cannot open an ICMP socket", 0) == 0)
        GTEST_SKIP() << "this sandbox allows neither ICMP socket kind: " << ping.error();
    ASSERT_TRUE(ping.isDone()) << ping.error();
    EXPECT_GE(ping.time(), 0);
    EXPECT_FALSE(ping.failed());
}

TEST_F(PingTest, BadAddressFailsWithoutSending) {
    engine::Ping ping("not-an-address");
    EXPECT_EQ(ping.result(), nullptr);
    ASSERT_TRUE(settle(ping));
    EXPECT_FALSE(ping.isDone());
    ASSERT_NE(ping.result(), nullptr);
    EXPECT_FALSE(ping.result()->ok());
    EXPECT_EQ(ping.error(), "Not an IPv4 address: not-an-address");
}

TEST_F(PingTest, NoReplyWithinTheLimitFailsWithTheReason) {
    // A limit of nothing has passed before any reply can be read.
    const std::atomic<bool> cancelled{false};
    auto reply =
        engine::IcmpPingBackend().echo("127.0.0.1", std::chrono::milliseconds(0), cancelled);
    ASSERT_FALSE(reply.ok());
    if (reply.error().starts_with("Cannot "))
        GTEST_SKIP() << "this sandbox cannot send ICMP: " << reply.error();
    EXPECT_EQ(reply.error(), "No echo reply from 127.0.0.1 within 0 ms");
    EXPECT_THROW((void)reply.value(), engine::Error);
}

TEST_F(PingTest, BackendIsInjectableAndTheAnswerWaitsForAFrame) {
    engine::Ping::setBackend(std::make_shared<HeldBackend>(40));
    engine::Ping ping("127.0.0.2");
    // The worker has its answer after this, yet the ping must not show it before the next step().
    engine_->workers().waitIdle();
    EXPECT_FALSE(ping.isDone()) << "answers land at frame step 3";
    step(0.01);
    EXPECT_TRUE(ping.isDone());
    EXPECT_EQ(ping.time(), 40);
}

TEST_F(PingTest, DestroyingAPingFreesItsWorker) {
    auto config = defaultConfig();
    // With a single worker the held ping blocks the second one, which can run only after the first
    // is cancelled by its destruction.
    config.workerThreads = 1;
    makeEngine(config);
    auto held = std::make_shared<HeldBackend>(std::nullopt);
    held->hold_ = true;
    engine::Ping::setBackend(held);
    auto first = std::make_unique<engine::Ping>("127.0.0.1");
    // Swapped after the first ping was made, so the second gets the backend that answers 3 at
    // once.
    engine::Ping::setBackend(std::make_shared<HeldBackend>(3));
    engine::Ping second("127.0.0.1");
    first.reset();
    ASSERT_TRUE(settle(second));
    EXPECT_EQ(second.time(), 3);
}

}  // namespace
}  // namespace lframe::test
