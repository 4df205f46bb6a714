// Systems at the phases of the frame: where each runs, their order, failures, adding and removing.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/frame/EngineSystem.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using engine::FramePhase;
using Journal = std::vector<std::string>;

// Runs whole frames with step() and compares a shared journal of strings with the exact order
// expected. Recorder systems write their name and the current phase, Worker writes from its
// behaviour callbacks, and both append to the fixture's journal_, so their relative order can be
// read off. The journal is cleared between frames where a test looks at them one by one. The
// phases are listed here in the order the frame runs them.
constexpr std::initializer_list<FramePhase> kEveryPhase = {
    FramePhase::Clock,  FramePhase::Input,     FramePhase::Completions,  FramePhase::Start,
    FramePhase::Update, FramePhase::Tasks,     FramePhase::DelayedCalls, FramePhase::LateUpdate,
    FramePhase::Render, FramePhase::EndOfFrame};

// Holds a reference to the journal, which must outlive it; the tests pass the fixture's member.
// The phase is taken from the engine, so an entry also shows that currentPhase() is right during
// the call.
class Recorder : public engine::EngineSystem {
public:
    Recorder(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
    std::function<void(FramePhase)> extra;

    void runPhase(FramePhase phase) override {
        // The phase the engine says is running, not only the one it passed.
        journal_.push_back(
            name_ + ":" + std::string(engine::toString(engine::Engine::instance().currentPhase())));
        // Runs after the entry is written, so a system whose extra throws still shows up in the
        // journal.
        if (extra) extra(phase);
    }
    void onShutdown() override { journal_.push_back(name_ + ":shutdown"); }

private:
    std::string name_;
    Journal& journal_;
};

// A behaviour that journals its own callbacks, the engine's work the systems must follow.
class Worker : public engine::Behaviour {
public:
    // Must be set before the first step(), because onStart uses it without a check.
    Journal* journal = nullptr;

protected:
    void onStart() override {
        journal->push_back("onStart");
        startTask(waitOneFrame());
        // A delay of zero is due in the same frame: it runs in DelayedCalls, after this frame's
        // Update and Tasks, and not at once.
        callLater(0.0, [this] { journal->push_back("delayed call"); });
    }
    void onUpdate() override { journal->push_back("onUpdate"); }
    void onLateUpdate() override { journal->push_back("onLateUpdate"); }

private:
    engine::FrameTask waitOneFrame() {
        // Gives control back until the next frame, so "task" is missing from the first frame's
        // journal and appears in the second.
        co_await engine::NextFrame{};
        journal->push_back("task");
    }
};

class EngineSystemTest : public lframe::test::EngineFixture {
protected:
    ~EngineSystemTest() override {
        for (auto* system : added_) engine_->removeSystem(*system);
    }
    void add(Recorder& system, std::initializer_list<FramePhase> phases) {
        engine_->addSystem(system, phases);
        added_.push_back(&system);
    }

    Journal journal_;
    std::vector<Recorder*> added_;
};

TEST_F(EngineSystemTest, EachPhaseRunsItsSystemsAfterItsOwnWorkInFrameOrder) {
    Recorder recorder("S", journal_);
    add(recorder, kEveryPhase);
    auto& worker = *engine::SceneObject::create("Worker")->addComponent<Worker>();
    worker.journal = &journal_;
    // Posted before the frame and run inside it, at Completions, ahead of the system registered
    // for that phase.
    engine_->mainThreadQueue().post([this] { journal_.push_back("completion"); });
    journal_.clear();
    step();
    EXPECT_EQ(journal_,
              (Journal{"S:Clock", "S:Input", "completion", "S:Completions", "onStart", "S:Start",
                       "onUpdate", "S:Update", "S:Tasks", "delayed call", "S:DelayedCalls",
                       "onLateUpdate", "S:LateUpdate", "S:Render", "S:EndOfFrame"}));
    journal_.clear();
    step();  // the task started in onStart resumes now
    // onStart, the posted completion and the delayed call happen once, so the second frame has
    // none of them.
    EXPECT_EQ(journal_, (Journal{"S:Clock", "S:Input", "S:Completions", "S:Start", "onUpdate",
                                 "S:Update", "task", "S:Tasks", "S:DelayedCalls", "onLateUpdate",
                                 "S:LateUpdate", "S:Render", "S:EndOfFrame"}));
    EXPECT_EQ(engine_->currentPhase(), FramePhase::None);
}

TEST_F(EngineSystemTest, SystemsRunOnlyInTheirPhasesInTheOrderAddedAndAThrowLeavesTheOthers) {
    Recorder first("A", journal_), failing("B", journal_), last("C", journal_);
    failing.extra = [](FramePhase) { throw std::runtime_error("system broke"); };
    // The order of phases in the list has no effect: Input comes before Render in the frame and
    // therefore in the journal.
    add(first, {FramePhase::Render, FramePhase::Input});
    add(failing, {FramePhase::Render});
    add(last, {FramePhase::Render});
    add(first, {FramePhase::Update});  // already added: nothing changes
    step();
    // No "A:Update", so the second add gave A no further phase. C still runs after B has thrown.
    EXPECT_EQ(journal_, (Journal{"A:Input", "A:Render", "B:Render", "C:Render"}));
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Exception, "system broke"));
}

TEST_F(EngineSystemTest,
       ASystemRemovedDuringAPhaseIsNotCalledAgainAndOneAddedWaitsForTheNextPhase) {
    Recorder remover("A", journal_), removed("B", journal_), late("C", journal_);
    // A runs first in Update. B was due next in that phase but is already removed, and C is too
    // late for this Update yet gets the LateUpdate of the same frame.
    remover.extra = [&](FramePhase phase) {
        if (phase != FramePhase::Update) return;
        engine_->removeSystem(removed);
        engine_->addSystem(late, {FramePhase::Update, FramePhase::LateUpdate});
    };
    add(remover, {FramePhase::Update});
    add(removed, {FramePhase::Update, FramePhase::Render});
    added_.push_back(&late);
    step();
    EXPECT_EQ(journal_, (Journal{"A:Update", "C:LateUpdate"}));
    journal_.clear();
    // Cleared so that the second frame removes and adds nothing. C now takes part in Update, after
    // A because it was added later.
    remover.extra = nullptr;
    step();
    EXPECT_EQ(journal_, (Journal{"A:Update", "C:Update", "C:LateUpdate"}));
}

TEST_F(EngineSystemTest, ShutdownTellsEverySystemStillAddedInOrder) {
    Recorder a("A", journal_), b("B", journal_), c("C", journal_);
    add(a, {FramePhase::Input});
    // A system may be added with no phases at all. It is removed again before the shutdown, so the
    // journal must hold no "B:shutdown".
    add(b, {});
    add(c, {FramePhase::Render});
    engine_->removeSystem(b);
    engine_->shutdown();
    EXPECT_EQ(journal_, (Journal{"A:shutdown", "C:shutdown"}));
}

}  // namespace
}  // namespace lframe::test
