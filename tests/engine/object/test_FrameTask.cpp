// Frame tasks on the manual clock: every kind of wait, stopping, nesting and failures.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/frame/AsyncOperation.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "engine/object/detail/TaskScheduler.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

// Runs small coroutines on a Host behaviour and checks on which frame each kind of wait lets them
// go on, and what ends them early. A test hands a coroutine to host_.startTask, which runs it up
// to its first unfinished wait, and then moves the clock with step. The coroutines report through
// pointers to the test's variables: frame numbers, phases or a count of destroyed locals, so those
// variables must outlive the task. Several helpers are used both on their own and nested, so
// changing their waits shifts the numbers expected in more than one test.
class Host : public engine::Behaviour {};

// Coroutine lambdas keep their captures in the closure, which dies at the end of the statement
// that starts the task; these tasks take what they need as parameters instead.
using Frames = std::vector<std::int64_t>;

void markFrame(Frames* frames) {
    frames->push_back(engine::Time::frameCount());
}

// Gives count + 1 marks: one before the first wait and one after each wait. Started on frame 1
// with a count of 2, it marks 1, 2 and 3.
engine::FrameTask nextFrames(int count, Frames* frames) {
    markFrame(frames);
    for (int i = 0; i < count; ++i) {
        co_await engine::NextFrame{};
        markFrame(frames);
    }
}

engine::FrameTask scaledWait(double seconds, Frames* frames) {
    co_await engine::WaitForSeconds{seconds};
    markFrame(frames);
}

engine::FrameTask realWait(double seconds, Frames* frames) {
    co_await engine::WaitForRealSeconds{seconds};
    markFrame(frames);
}

// The test starts this between frames, so the first wait is there to bring the task inside a frame
// before the phase is read.
engine::FrameTask endOfFrame(engine::Engine* engine, std::vector<engine::FramePhase>* phases) {
    co_await engine::NextFrame{};
    phases->push_back(engine->currentPhase());
    co_await engine::EndOfFrame{};
    phases->push_back(engine->currentPhase());
}

// The count goes up on each evaluation of the predicate, including the one made when the wait
// begins.
engine::FrameTask untilOpen(const bool* open, int* asked, Frames* frames) {
    co_await engine::WaitUntil{[open, asked] {
        ++*asked;
        return *open;
    }};
    markFrame(frames);
}

engine::FrameTask onCondition(engine::WaitCondition* condition, Frames* frames) {
    co_await *condition;
    markFrame(frames);
}

engine::FrameTask twoFramesThenMark(Frames* frames) {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    markFrame(frames);
}

// Waits in two ways: by awaiting a nested task directly, and by awaiting the handle of a task
// started separately. Started on frame 0, the nested task marks frame 2 and this one goes on in
// that same frame. The second task then takes frames 3 and 4, which gives 2, 2, 4, 4.
engine::FrameTask nestedAndAwaited(Host* host, Frames* frames) {
    co_await twoFramesThenMark(frames);
    markFrame(frames);
    auto other = host->startTask(twoFramesThenMark(frames));
    co_await other;
    markFrame(frames);
}

// Shows when a coroutine's locals are destroyed. The count lives outside because it is read after
// the guard is gone.
struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

// The loop has no exit, so the guard goes away only when the coroutine is ended from outside.
engine::FrameTask forever(int* destroyedLocals) {
    Guard guard{destroyedLocals};
    for (;;) co_await engine::NextFrame{};
}

// Takes the handle's address because the handle is assigned only after startTask returns. The
// first wait leaves time for that assignment before stop() is called through it.
engine::FrameTask stopsItself(engine::FrameTaskHandle* self, Frames* frames) {
    co_await engine::NextFrame{};
    self->stop();
    co_await engine::NextFrame{};
    markFrame(frames);  // never reached
}

// The message is taken by value so that the coroutine keeps its own copy across the wait; a
// reference to the caller's temporary would dangle by the time of the throw.
engine::FrameTask failsNextFrame(std::string message) {
    co_await engine::NextFrame{};
    throw std::runtime_error(message);
}

engine::FrameTask awaitsFailingChild(Frames* frames) {
    co_await failsNextFrame("inner failed");
    markFrame(frames);
}

engine::FrameTask awaitsForeverChild(int* destroyedLocals, Frames* frames) {
    co_await forever(destroyedLocals);
    markFrame(frames);  // never reached: the child only ends when the parent is stopped
}

class FrameTaskTest : public lframe::test::EngineFixture {
protected:
    // Members are initialised in declaration order, so object_ must stay above host_, which refers
    // to a component made on it.
    FrameTaskTest()
        : object_(engine::SceneObject::create("Host")), host_(*object_->addComponent<Host>()) {}

    Frames marks_;
    engine::Ref<engine::SceneObject> object_;
    Host& host_;
};

TEST_F(FrameTaskTest, RunsAtOnceUntilTheFirstWaitThenOnceAFrame) {
    step();  // frame 1
    auto handle = host_.startTask(nextFrames(2, &marks_));
    EXPECT_EQ(marks_, (Frames{1}));
    EXPECT_TRUE(handle.isRunning());
    step(0.1, 3);
    EXPECT_EQ(marks_, (Frames{1, 2, 3}));
    EXPECT_FALSE(handle.isRunning());
}

TEST_F(FrameTaskTest, ScaledSecondsFollowTheTimeScaleRealSecondsDoNot) {
    engine_->setTimeScale(0.5f);
    Frames scaled;
    Frames real;
    host_.startTask(scaledWait(1.0, &scaled));
    host_.startTask(realWait(1.0, &real));
    step(0.1, 30);
    EXPECT_EQ(real, (Frames{10}));    // 10 frames of 0.1 s real time
    EXPECT_EQ(scaled, (Frames{20}));  // 2 s of real time at scale 0.5
}

TEST_F(FrameTaskTest, TimeScaleZeroFreezesScaledWaitsOnly) {
    engine_->setTimeScale(0.0f);
    Frames scaled;
    Frames real;
    host_.startTask(scaledWait(0.5, &scaled));
    host_.startTask(realWait(0.5, &real));
    // The real wait ends after 0.5 / 0.25 = 2 frames, while the scaled one gains 0 s a frame
    // however many are run.
    step(0.25, 10);
    EXPECT_TRUE(scaled.empty());
    EXPECT_EQ(real, (Frames{2}));
}

TEST_F(FrameTaskTest, EndOfFrameResumesAfterLateUpdateInTheSameFrame) {
    using engine::FramePhase;
    std::vector<FramePhase> phases;
    host_.startTask(endOfFrame(engine_.get(), &phases));
    step();
    EXPECT_EQ(phases, (std::vector<FramePhase>{FramePhase::Tasks, FramePhase::EndOfFrame}));
}

TEST_F(FrameTaskTest, PredicateAndConditionAreAskedAtOnceThenOncePerFrame) {
    int asked = 0;
    bool open = false;
    host_.startTask(untilOpen(&open, &asked, &marks_));
    EXPECT_EQ(asked, 1);
    // One question at the start and one in each of three frames make 4. The fifth, on frame 4,
    // finds the flag set and the task marks that frame.
    step(0.1, 3);
    EXPECT_EQ(asked, 4);
    open = true;
    step();
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(marks_, (Frames{4}));

    struct Countdown : engine::WaitCondition {
        int left = 2;
        int polls = 0;
        bool keepWaiting() override {
            ++polls;
            // The value is compared before it is lowered, so the polls see 2, 1 and 0 and the
            // third ends the wait. They fall at the start on frame 4, then on frames 5 and 6.
            return left-- > 0;
        }
    } countdown;
    host_.startTask(onCondition(&countdown, &marks_));
    step(0.1, 5);
    EXPECT_EQ(countdown.polls, 3);
    EXPECT_EQ(marks_.back(), 6);
}

TEST_F(FrameTaskTest, AsyncOperationCompletedFromAWorkerResumesItsWaiter) {
    engine::AsyncOperation op;
    host_.startTask(onCondition(&op, &marks_));
    engine_->workers().run(
        [&op, &queue = engine_->mainThreadQueue()] { queue.post([&op] { op.complete(); }); });
    // Once the workers are idle the completion is known to be posted, so the check below shows
    // that posting alone does not complete the operation, and one step is enough to deliver it.
    engine_->workers().waitIdle();
    EXPECT_FALSE(op.isDone());  // delivered on the main thread only
    step();                     // step 3 completes it, step 6 resumes the task
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(marks_, (Frames{1}));
}

TEST_F(FrameTaskTest, AwaitingAnotherTaskResumesWhenItEnds) {
    host_.startTask(nestedAndAwaited(&host_, &marks_));
    step(0.1, 6);
    EXPECT_EQ(marks_, (Frames{2, 2, 4, 4}));
}

TEST_F(FrameTaskTest, StoppedByHandleByDestroyAndByDeactivationButNotByDisabling) {
    int destroyedLocals = 0;
    auto byHandle = host_.startTask(forever(&destroyedLocals));
    byHandle.stop();
    EXPECT_FALSE(byHandle.isRunning());
    EXPECT_EQ(destroyedLocals, 1);

    auto survivor = host_.startTask(forever(&destroyedLocals));
    host_.setEnabled(false);
    step();
    EXPECT_TRUE(survivor.isRunning());
    host_.setEnabled(true);

    // Takes effect without a step: the task's guard is destroyed within this call, raising the
    // count from 1 to 2.
    object_->setActive(false);
    EXPECT_FALSE(survivor.isRunning());
    EXPECT_EQ(destroyedLocals, 2);
    EXPECT_FALSE(
        host_.startTask(forever(&destroyedLocals)).isRunning());  // refused on an inactive object
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, "the object is inactive"));

    object_->setActive(true);
    auto last = host_.startTask(forever(&destroyedLocals));
    engine::destroy(*object_);
    step();
    EXPECT_FALSE(last.isRunning());
    EXPECT_EQ(destroyedLocals, 3);  // the refused task never ran, so it made no guard
}

TEST_F(FrameTaskTest, ATaskCanStopItself) {
    engine::FrameTaskHandle self;
    self = host_.startTask(stopsItself(&self, &marks_));
    step(0.1, 3);
    EXPECT_FALSE(self.isRunning());
    EXPECT_TRUE(marks_.empty());
}

TEST_F(FrameTaskTest, ExceptionEndsThatTaskOnlyAndIsLogged) {
    auto failing = host_.startTask(failsNextFrame("task failed"));
    auto healthy = host_.startTask(nextFrames(3, &marks_));
    step(0.1, 3);
    EXPECT_FALSE(failing.isRunning());
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Exception, "task failed"));
    EXPECT_EQ(marks_, (Frames{0, 1, 2, 3}));
}

TEST_F(FrameTaskTest, ParentWaitingOnAFailedNestedTaskGoesOn) {
    host_.startTask(awaitsFailingChild(&marks_));
    step(0.1, 2);
    // The child throws on frame 1 and the parent goes on in that same frame; the exception is
    // logged, not rethrown at the parent's co_await.
    EXPECT_EQ(marks_, (Frames{1}));
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Exception, "inner failed"));
}

TEST_F(FrameTaskTest, StoppingAParentEndsItsNestedTaskWithoutResumingTheParent) {
    int destroyedLocals = 0;
    auto parent = host_.startTask(awaitsForeverChild(&destroyedLocals, &marks_));
    step(0.1, 2);
    // Both coroutines are suspended here, the parent on its child. The child's guard is destroyed,
    // yet the parent's mark after the co_await does not run.
    parent.stop();
    EXPECT_EQ(destroyedLocals, 1);
    EXPECT_TRUE(marks_.empty());
    host_.startTask(awaitsForeverChild(&destroyedLocals, &marks_));
    engine_->shutdown();
    EXPECT_EQ(destroyedLocals, 2);
    EXPECT_TRUE(marks_.empty());
}

TEST_F(FrameTaskTest, ShutdownEndsRunningTasksAndRunsTheirDestructors) {
    int destroyedLocals = 0;
    host_.startTask(forever(&destroyedLocals));
    engine_->shutdown();
    EXPECT_EQ(destroyedLocals, 1);
    EXPECT_EQ(engine_->tasks().runningCount(), 0u);
}

}  // namespace
}  // namespace lframe::test
