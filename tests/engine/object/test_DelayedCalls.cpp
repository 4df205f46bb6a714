// Delayed and repeating calls on scaled game time.
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

// Checks on which frame calls queued on a behaviour run, and how a cancel, destruction or an
// exception ends them. The tests queue lambdas on host_, move game time with step and then look at
// frames_, where mark() puts the number of the frame it runs in. Queuing only registers a call, so
// nothing shows in frames_ until enough frames have been stepped.
class Host : public engine::Behaviour {};

class DelayedCallTest : public lframe::test::EngineFixture {
protected:
    engine::Ref<engine::SceneObject> object_ = engine::SceneObject::create("Host");
    // Initialised from object_, so it must stay declared below it.
    Host& host_ = *object_->addComponent<Host>();
    std::vector<std::int64_t> frames_;
    void mark() { frames_.push_back(engine::Time::frameCount()); }
};

TEST_F(DelayedCallTest, OnceAfterScaledSeconds) {
    engine_->setTimeScale(0.5f);
    auto id = host_.callLater(1.0, [this] { mark(); });
    EXPECT_TRUE(host_.isDelayedCallPending(id));
    EXPECT_TRUE(host_.hasPendingDelayedCall());
    // Each frame adds 0.25 * 0.5 = 0.125 s of game time, so the 1 s delay is used up on frame 8.
    step(0.25, 10);
    EXPECT_EQ(frames_, (std::vector<std::int64_t>{8}));  // 2 s of real time
    EXPECT_FALSE(host_.hasPendingDelayedCall());
}

TEST_F(DelayedCallTest, RepeatingUntilCancelled) {
    auto id = host_.callRepeating(0.5, 1.0, [this] { mark(); });
    // The first delay of 0.5 s ends on frame 2, then each second takes four frames: 6 and 10.
    // Frame 14 would be next, but the cancel comes first.
    step(0.25, 12);  // 3 s
    EXPECT_EQ(frames_, (std::vector<std::int64_t>{2, 6, 10}));
    host_.cancelDelayedCall(id);
    step(0.25, 8);
    EXPECT_EQ(frames_.size(), 3u);
    EXPECT_FALSE(host_.hasPendingDelayedCall());
}

TEST_F(DelayedCallTest, CancelAllAndDestroyEndPendingCalls) {
    host_.callLater(0.5, [this] { mark(); });
    host_.callLater(0.5, [this] { mark(); });
    host_.cancelDelayedCalls();
    EXPECT_FALSE(host_.hasPendingDelayedCall());
    host_.callLater(0.5, [this] { mark(); });
    // Destruction waits for the end of frame 1, still ahead of frame 2, where the 0.5 s delay
    // would end.
    engine::destroy(host_);
    step(0.25, 4);
    EXPECT_TRUE(frames_.empty());
}

TEST_F(DelayedCallTest, AFailingCallIsLoggedAndTheOthersRun) {
    host_.callLater(0.1, [] { throw std::runtime_error("delayed boom"); });
    host_.callLater(0.1, [this] { mark(); });
    step(0.25);
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Exception, "delayed boom"));
    EXPECT_EQ(frames_.size(), 1u);
}

}  // namespace

TEST_F(DelayedCallTest, KeyedCallsAreFoundAndCancelledByKey) {
    host_.callLater(
        1.0, [this] { mark(); }, "Fire");
    // Calls may share a key, one-shot and repeating alike; cancelling by key ends both.
    host_.callRepeating(
        0.5, 0.5, [this] { mark(); }, "Fire");
    auto other = host_.callLater(
        1.0, [this] { mark(); }, "Reload");
    EXPECT_TRUE(host_.hasPendingDelayedCall("Fire"));
    EXPECT_FALSE(host_.hasPendingDelayedCall(""));  // an empty key names no call
    host_.cancelDelayedCalls("Fire");
    EXPECT_FALSE(host_.hasPendingDelayedCall("Fire"));
    EXPECT_TRUE(host_.isDelayedCallPending(other));
    step(0.25, 4);
    EXPECT_EQ(frames_, (std::vector<std::int64_t>{4}));  // only the Reload call ran
    EXPECT_FALSE(host_.hasPendingDelayedCall());
}

}  // namespace lframe::test
