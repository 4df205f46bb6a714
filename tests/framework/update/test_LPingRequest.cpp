// LPingRequest on the manual clock with stand-in pings, and once with a real echo of 127.0.0.1.
// No test here sends a packet beyond the loopback network.
#include "update/LPingRequest.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"
#include "update/LNet.h"

namespace lframe::test {
namespace {

class Host : public engine::Behaviour {};

/// Answers every ping at once with a fixed reply time, or never.
class StandInPing final : public engine::PingBackend {
public:
    explicit StandInPing(std::optional<std::uint32_t> reply) : reply_(reply) {}
    engine::Result<std::uint32_t> echo(const std::string&, std::chrono::milliseconds,
                                       const std::atomic<bool>&) override {
        if (reply_) return *reply_;
        return engine::Failure{"no reply"};
    }

private:
    std::optional<std::uint32_t> reply_;
};

/// Never answers; records when its ping is dropped (the worker sees the cancel).
class SilentPing final : public engine::PingBackend {
public:
    engine::Result<std::uint32_t> echo(const std::string&, std::chrono::milliseconds,
                                       const std::atomic<bool>& cancelled) override {
        while (!cancelled.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        dropped = true;
        return engine::Failure{"stopped"};
    }
    std::atomic<bool> dropped{false};
};

engine::FrameTask waitOn(LPingRequest* request, bool* ended) {
    co_await *request;
    *ended = true;
}

class LPingRequestTest : public EngineFixture {
protected:
    LPingRequestTest() : host_(engine::SceneObject::create("Host")->addComponent<Host>().get()) {}
    ~LPingRequestTest() override { engine::Ping::setBackend(nullptr); }

    /// A request whose callback records into results_, waited on by a frame task.
    std::unique_ptr<LPingRequest> start(const std::string& ip, float timeOut) {
        auto request = std::make_unique<LPingRequest>(ip, timeOut);
        request->CallBack = [this](float seconds) { results_.push_back(seconds); };
        host_->startTask(waitOn(request.get(), &ended_));
        return request;
    }

    Host* host_;
    bool ended_ = false;
    std::vector<float> results_;
};

TEST_F(LPingRequestTest, AnswerIsReportedOnceInSeconds) {
    engine::Ping::setBackend(std::make_shared<StandInPing>(40));
    auto request = start("127.0.0.1", 5.0f);
    EXPECT_TRUE(log_.contains(engine::LogType::Log, "Start Ping \xEF\xBC\x9A 127.0.0.1"));
    EXPECT_EQ(request->Code, RequestResultCode::NONE);
    for (int i = 0; i < 10 && !ended_; ++i) {
        engine_->workers().waitIdle();
        step(0.01);
    }
    ASSERT_TRUE(ended_);
    EXPECT_EQ(request->Code, RequestResultCode::OK);
    EXPECT_FALSE(request->IsTimeOut());
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_FLOAT_EQ(results_[0], 0.04f);
}

TEST_F(LPingRequestTest, SilentHostTimesOutAtTheFirstPollPastTheLimit) {
    engine::Ping::setBackend(std::make_shared<StandInPing>(std::nullopt));
    auto request = start("127.0.0.1", 5.0f);
    for (int i = 0; i < 10; ++i) {
        engine_->workers().waitIdle();
        step(0.5);
    }
    EXPECT_FALSE(ended_) << "5 s have passed, not more";
    EXPECT_EQ(request->Code, RequestResultCode::NONE);
    step(0.5);
    ASSERT_TRUE(ended_);
    EXPECT_TRUE(request->IsTimeOut());
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_FLOAT_EQ(results_[0], 5.5f);
    step(0.5, 4);
    EXPECT_EQ(results_.size(), 1u) << "reported once";
}

TEST_F(LPingRequestTest, AnswerAndTimeOutInOnePollCallBackTwice) {
    engine::Ping::setBackend(std::make_shared<StandInPing>(40));
    auto request = start("127.0.0.1", 5.0f);
    engine_->workers().waitIdle();
    step(6.0);  // the answer lands at step 3 of the very frame the time-out passes
    ASSERT_TRUE(ended_);
    ASSERT_EQ(results_.size(), 2u);
    EXPECT_FLOAT_EQ(results_[0], 0.04f);
    EXPECT_FLOAT_EQ(results_[1], 6.0f);
    EXPECT_EQ(request->Code, RequestResultCode::TimeOut);
}

TEST_F(LPingRequestTest, ZeroTimeOutEndsAtTheFirstPollWithTimeElapsed) {
    engine::Ping::setBackend(std::make_shared<StandInPing>(std::nullopt));
    auto request = start("127.0.0.1", 0.0f);
    EXPECT_FALSE(ended_) << "no time has elapsed at the first poll";
    step(0.01);
    ASSERT_TRUE(ended_);
    EXPECT_TRUE(request->IsTimeOut());
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_NEAR(results_[0], 0.01f, 1e-6f);
}

TEST_F(LPingRequestTest, DisposeResetsTheCodeAndDropsThePing) {
    engine::Ping::setBackend(std::make_shared<StandInPing>(std::nullopt));
    LPingRequest request("127.0.0.1", 0.0f);
    step(0.01);
    EXPECT_FALSE(request.keepWaiting());
    EXPECT_TRUE(request.IsTimeOut());
    request.Dispose();
    EXPECT_EQ(request.Code, RequestResultCode::NONE);
    EXPECT_EQ(request.ping, nullptr);
}

TEST_F(LPingRequestTest, LoopbackAnswersARealEcho) {
    auto request = start("127.0.0.1", 5.0f);
    for (int i = 0; i < 2000 && !ended_; ++i) {
        engine_->workers().waitIdle();
        step(0.01);
    }
    ASSERT_TRUE(ended_);
    if (request->IsTimeOut() && request->ping &&
        request->ping->error().rfind("Cannot open an ICMP socket", 0) == 0)
        GTEST_SKIP() << "this sandbox allows neither ICMP socket kind: " << request->ping->error();
    EXPECT_EQ(request->Code, RequestResultCode::OK)
        << (request->ping ? request->ping->error() : "");
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_GE(results_[0], 0.0f);
    EXPECT_LT(results_[0], 5.0f);
}

class LNetTest : public EngineFixture {
protected:
    LNetTest() : net_(engine::SceneObject::create("LNet")->addComponent<LNet>().get()) {}
    ~LNetTest() override { engine::Ping::setBackend(nullptr); }

    /// Frames of 0.5 s until the silent ping has been dropped, bounded.
    bool waitForDrop(const SilentPing& ping) {
        for (int i = 0; i < 200 && !ping.dropped; ++i) {
            step(0.5);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return ping.dropped;
    }

    LNet* net_;
};

TEST_F(LNetTest, CreatePingWithoutCallbackEndsAndDisposes) {
    auto silent = std::make_shared<SilentPing>();
    engine::Ping::setBackend(silent);
    net_->CreatePing("127.0.0.1", 1.0f, nullptr);
    EXPECT_TRUE(log_.contains(engine::LogType::Log, "Start Ping \xEF\xBC\x9A 127.0.0.1"));
    step(0.5, 2);
    EXPECT_FALSE(silent->dropped) << "still waiting at 1 s";
    EXPECT_TRUE(waitForDrop(*silent)) << "the time-out ends the task, which disposes the request";
}

TEST_F(LNetTest, CreatePingHandsTheResultToTheCallback) {
    engine::Ping::setBackend(std::make_shared<StandInPing>(12));
    std::vector<float> results;
    net_->CreatePing("127.0.0.1", 5.0f, [&results](float s) { results.push_back(s); });
    for (int i = 0; i < 10 && results.empty(); ++i) {
        engine_->workers().waitIdle();
        step(0.01);
    }
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FLOAT_EQ(results[0], 0.012f);
}

TEST_F(LNetTest, StoppingTheModuleDisposesARunningPing) {
    auto silent = std::make_shared<SilentPing>();
    engine::Ping::setBackend(silent);
    net_->CreatePing("127.0.0.1", 60.0f, nullptr);
    step(0.5);
    EXPECT_FALSE(silent->dropped);
    net_->stopAllTasks();
    EXPECT_TRUE(waitForDrop(*silent));
}

TEST_F(LNetTest, CreatePingAsyncStartsThePingAtOnce) {
    auto silent = std::make_shared<SilentPing>();
    engine::Ping::setBackend(silent);
    auto request = net_->CreatePingAsync("127.0.0.1", 2.0f);
    ASSERT_NE(request->ping, nullptr);
    EXPECT_EQ(request->Code, RequestResultCode::NONE);
    EXPECT_FLOAT_EQ(request->mTimeout, 2.0f);
    request.reset();
    EXPECT_TRUE(waitForDrop(*silent));
}

}  // namespace
}  // namespace lframe::test
