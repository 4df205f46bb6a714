// runInBackground: the work runs on a worker; its operation completes on the main thread in a
// later frame, also when the work throws.
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/frame/BackgroundWork.h"
#include "engine/frame/FramePhase.h"
#include "support/EngineFixture.h"

namespace {

class BackgroundWorkTest : public lframe::test::EngineFixture {};

TEST_F(BackgroundWorkTest, WorkRunsOnAWorkerAndCompletesInTheCompletionsOfALaterFrame) {
    std::thread::id ranOn;
    auto operation = engine::runInBackground([&ranOn] { ranOn = std::this_thread::get_id(); });
    engine::FramePhase completedIn = engine::FramePhase::Clock;
    operation->onCompleted([&] { completedIn = engine::Engine::instance().currentPhase(); });
    engine_->workers().waitIdle();
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(operation->isDone());  // posted, not yet delivered
    step();
    ASSERT_TRUE(operation->isDone());
    EXPECT_EQ(completedIn, engine::FramePhase::Completions);
}

TEST_F(BackgroundWorkTest, AThrowingWorkIsLoggedAndItsOperationStillCompletes) {
    auto operation = engine::runInBackground([] { throw std::runtime_error("disk gone"); });
    engine_->workers().waitIdle();
    step();
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Exception, "disk gone"));
}

}  // namespace
