// LBehaviour: hook order over a component's life, the exception guard of every hook, data-change
// subscriptions through RegisterEvent, and DelayCall on scaled game time.
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LBase_Data.h"
#include "core/LBehaviour.h"
#include "core/LFrameExtension_Callbacks.h"
#include "engine/frame/FrameTime.h"
#include "engine/log/Error.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

using Journal = std::vector<std::string>;

// Having its own type lets the guard tests check that the logged text names the type actually
// thrown, not just the base error.
class ProbeError : public engine::Error {
public:
    using engine::Error::Error;
};

// None is the default and is never passed to Enter, so a probe built with it does not throw.
enum class Hook { None, Init, Start, Destroy, RegisterEvent };

// Sends its four hooks through Enter, which keeps them in one journal in the order they ran.
class Probe : public LBehaviour {
public:
    explicit Probe(Hook throwIn = Hook::None) : throwIn_(throwIn) {}
    Journal journal;

    using LBehaviour::DelayCall;

protected:
    void OnLogicInit() override { Enter(Hook::Init, "OnLogicInit"); }
    void OnLogicStart() override { Enter(Hook::Start, "OnLogicStart"); }
    void OnLogicDestroy() override { Enter(Hook::Destroy, "OnLogicDestroy"); }
    void OnRegisterEvent() override { Enter(Hook::RegisterEvent, "OnRegisterEvent"); }

private:
    // Records the hook before throwing, so a failing hook still appears in the journal. The suffix
    // is the subscription flag at the moment of the call: "+" when on, "-" when off.
    void Enter(Hook hook, const std::string& name) {
        journal.push_back(name + (m_IsBehaviourEnable ? "+" : "-"));
        if (hook == throwIn_) throw ProbeError("boom in " + name);
    }
    Hook throwIn_;
};

class LBehaviourTest : public EngineFixture {
protected:
    // Destroyed components keep their memory until the end of the frame, so a test may read the
    // journal right after destroyImmediate.
    Probe& AddProbe(Hook throwIn = Hook::None) {
        return *engine::SceneObject::create("Probe")->addComponent<Probe>(throwIn);
    }
};

TEST_F(LBehaviourTest, HooksFollowTheComponentsLifeWithTheSubscriptionFlag) {
    Probe& probe = AddProbe();
    // OnLogicInit has already run when addComponent returns; the start and subscription hooks wait
    // for the first frame.
    EXPECT_EQ(probe.journal, (Journal{"OnLogicInit+"}));
    step();
    EXPECT_EQ(probe.journal, (Journal{"OnLogicInit+", "OnLogicStart+", "OnRegisterEvent+"}));

    engine::destroyImmediate(probe);
    // Destruction calls OnRegisterEvent a second time, now with the flag off. That second call is
    // the one that takes subscriptions back.
    EXPECT_EQ(probe.journal, (Journal{"OnLogicInit+", "OnLogicStart+", "OnRegisterEvent+",
                                      "OnLogicDestroy+", "OnRegisterEvent-"}));
    EXPECT_FALSE(probe.m_IsBehaviourEnable);
}

// One failing hook with the text and journal it should lead to. hookName also serves as the name
// of the generated test, so it has to be unique and made of characters allowed in a test name.
struct GuardCase {
    Hook throwIn;
    const char* hookName;
    Journal expected;  // the full journal once the probe has been destroyed

    // Found by GoogleTest through argument-dependent lookup, so a failure shows the hook's name
    // instead of the raw bytes of the case.
    friend void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.hookName; }
};

class LBehaviourGuardTest : public LBehaviourTest,
                            public ::testing::WithParamInterface<GuardCase> {};

TEST_P(LBehaviourGuardTest, ExceptionIsLoggedAsErrorWithItsFullTextAndLaterCallbacksStillRun) {
    const GuardCase& c = GetParam();
    Probe& probe = AddProbe(c.throwIn);
    // Runs a second frame so that a hook repeated after its failure would show up as an extra
    // journal entry.
    step(1.0 / 60.0, 2);
    engine::destroyImmediate(probe);

    EXPECT_EQ(probe.journal, c.expected);
    const std::vector<std::string> errors = log_.texts(engine::LogType::Error);
    // One failure gives exactly one error. The index below needs this entry, hence the assertion
    // that ends the test if it is missing.
    ASSERT_EQ(errors.size(), 1u);
    const std::string& text = errors[0];
    EXPECT_NE(text.find("ProbeError: boom in " + std::string(c.hookName)), std::string::npos)
        << text;
    // The stack of the throw site follows the summary.
    EXPECT_NE(text.find("\n  at "), std::string::npos) << text;
    // The guard reports through the Error type even though an exception caused the entry.
    EXPECT_EQ(log_.count(engine::LogType::Exception), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryHook, LBehaviourGuardTest,
    ::testing::Values(
        GuardCase{Hook::Init,
                  "OnLogicInit",
                  {"OnLogicInit+", "OnLogicStart+", "OnRegisterEvent+", "OnLogicDestroy+",
                   "OnRegisterEvent-"}},
        // A failed OnLogicStart skips the subscription; destruction still runs both hooks.
        GuardCase{Hook::Start,
                  "OnLogicStart",
                  {"OnLogicInit+", "OnLogicStart+", "OnLogicDestroy+", "OnRegisterEvent-"}},
        // A failed OnLogicDestroy skips the closing OnRegisterEvent.
        GuardCase{Hook::Destroy,
                  "OnLogicDestroy",
                  {"OnLogicInit+", "OnLogicStart+", "OnRegisterEvent+", "OnLogicDestroy+"}}),
    [](const auto& info) { return std::string(info.param.hookName); });

// The number of an event is its key in OnDataChange, which is why the subscription test looks up
// key 1 for Coins.
enum class PlayerEvent { Coins = 1, Level = 2 };

class PlayerData : public LBase_Data {
public:
    int coins = 0;
};

class CoinLabel : public LBehaviour {
public:
    explicit CoinLabel(PlayerData& data) : data_(data) {}
    std::vector<int> shown;

protected:
    // Called once to subscribe and once to unsubscribe, with the same code for both. This works
    // because the binding built on each call has the same receiver and member and so compares
    // equal. A lambda wrapped anew each time would not match the one added before.
    void OnRegisterEvent() override {
        RegisterEvent(data_, FrameAction<PlayerData&>::Bind(this, &CoinLabel::Show),
                      PlayerEvent::Coins);
    }

private:
    void Show(PlayerData& data) { shown.push_back(data.coins); }
    // Held by reference and used again while unsubscribing, so the data must still exist when the
    // label is destroyed.
    PlayerData& data_;
};

TEST_F(LBehaviourTest, RegisterEventDeliversCurrentDataThenChangesAndNothingAfterDestruction) {
    PlayerData player;
    player.coins = 3;
    auto object = engine::SceneObject::create("Label");
    CoinLabel& label = *object->addComponent<CoinLabel>(player);
    EXPECT_TRUE(label.shown.empty());  // subscriptions start before the first frame

    step();
    // Subscribing delivers the current value at once, although no change event has been raised
    // yet.
    EXPECT_EQ(label.shown, (std::vector<int>{3}));

    player.coins = 8;
    LFrameExtension::CallChangeEvent(player, PlayerEvent::Coins);
    LFrameExtension::CallChangeEvent(player, PlayerEvent::Level);
    // Two events are raised but one value arrives: the label listens to Coins, not to Level.
    EXPECT_EQ(label.shown, (std::vector<int>{3, 8}));

    engine::destroyImmediate(label);
    EXPECT_EQ(label.shown, (std::vector<int>{3, 8}));  // unsubscribing delivers nothing
    player.coins = 9;
    LFrameExtension::CallChangeEvent(player, PlayerEvent::Coins);
    EXPECT_EQ(label.shown, (std::vector<int>{3, 8}));
    // at() would throw if the key were gone, so this shows that the entry stays in the map with an
    // absent callback.
    EXPECT_FALSE(player.OnDataChange.at(1));
}

TEST_F(LBehaviourTest, DelayCallOfZeroOrLessRunsBeforeReturning) {
    Probe& probe = AddProbe();
    int calls = 0;
    // There is no step() in this test, so the count can rise only if the callback runs inside
    // DelayCall.
    probe.DelayCall(FrameAction<>([&calls] { ++calls; }), 0.0f);
    EXPECT_EQ(calls, 1);
    probe.DelayCall(FrameAction<>([&calls] { ++calls; }), -1.0f);
    EXPECT_EQ(calls, 2);
}

TEST_F(LBehaviourTest, DelayCallWaitsScaledGameTime) {
    Probe& probe = AddProbe();
    engine::Time::setTimeScale(0.5f);
    int calls = 0;
    probe.DelayCall(FrameAction<>([&calls] { ++calls; }), 1.0f);

    step(0.25, 7);  // 1.75 real seconds = 0.875 game seconds
    EXPECT_EQ(calls, 0);
    step(0.25);  // 2 real seconds = 1 game second
    EXPECT_EQ(calls, 1);
    // Eight more steps are another game second, enough for a repeating timer to fire again. The
    // count stays at 1.
    step(0.25, 8);
    EXPECT_EQ(calls, 1);
}

TEST_F(LBehaviourTest, DelayCallEndsWithTheComponent) {
    Probe& probe = AddProbe();
    int calls = 0;
    probe.DelayCall(FrameAction<>([&calls] { ++calls; }), 0.5f);
    // One step covers 0.25 of the 0.5 seconds, so the call is still pending when the component is
    // destroyed. The four steps after that would have been more than enough to reach it.
    step(0.25);
    engine::destroyImmediate(probe);
    step(0.25, 4);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace lframe::test
