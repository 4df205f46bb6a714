// The event dispatcher: handlers per id, signature checks, dispatch by exact signature, and
// entries that outlive their handlers.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LEvent.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

// The values matter to the tests. Entries are keyed by number, so Score meets UiEvent::Refresh at
// 3, and Start is the 0 that an absent id stands for.
enum class GameEvent { Start = 0, Score = 3, Chat = 4, Move = 5 };
enum class UiEvent : unsigned char { Refresh = 3 };

struct LEventTest : test::EngineFixture {
    // The EngineFixture base is constructed first, so the component can be created here. The scene
    // object owns the dispatcher, and the test keeps only a reference.
    LEventTest() : events(*engine::SceneObject::create("LEvent")->addComponent<LEvent>()) {}

    // Builds a handler whose signature is exactly Args and which logs its name followed by each
    // argument after a colon. Record<int, float, std::string>("three") called with 1, 2.0f, "x"
    // logs "three:1:2:x", and with no arguments the name stands alone.
    template <class... Args>
    FrameAction<Args...> Record(const std::string& name) {
        return FrameAction<Args...>([this, name](Args... args) {
            std::string line = name;
            ((line += ":" + Text(args)), ...);
            calls.push_back(line);
        });
    }
    static std::string Text(int v) { return std::to_string(v); }
    static std::string Text(const std::string& v) { return v; }
    // Cut to a whole number so that 2.0f logs as "2" without trailing zeros.
    static std::string Text(float v) { return std::to_string(static_cast<int>(v)); }

    LEvent& events;
    std::vector<std::string> calls;
};

TEST_F(LEventTest, HandlersRunOncePerAdditionInOrder) {
    const auto a = Record<int>("a");
    const auto b = Record<int>("b");
    events.AddListener(GameEvent::Score, a);
    events.AddListener(GameEvent::Score, b);
    events.AddListener(GameEvent::Score, a);
    events.Dispatch<int>(GameEvent::Score, 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:7", "b:7", "a:7"}));

    calls.clear();
    // Only the last a is taken from a, b, a, so one dispatch now gives a, b.
    events.RemoveListener(GameEvent::Score, a);
    events.Dispatch<int>(GameEvent::Score, 8);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:8", "b:8"}));
}

TEST_F(LEventTest, DispatchRunsOnlyTheExactSignature) {
    events.AddListener(GameEvent::Start, Record<>("none"));
    events.AddListener(GameEvent::Score, Record<int>("int"));
    events.AddListener(GameEvent::Chat, Record<std::string>("text"));
    events.AddListener(GameEvent::Move, Record<int, float, std::string>("three"));

    struct Row {
        const char* name;
        // Dispatch is a template on the argument types, so each row wraps its own call in a
        // closure to fit one table.
        std::function<void()> dispatch;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"no arguments", [&] { events.Dispatch(GameEvent::Start); }, {"none"}},
        {"no arguments on a one-argument id", [&] { events.Dispatch(GameEvent::Score); }, {}},
        {"int on an int id", [&] { events.Dispatch<int>(GameEvent::Score, 5); }, {"int:5"}},
        {"int on a text id", [&] { events.Dispatch<int>(GameEvent::Chat, 5); }, {}},
        {"text on a text id",
         [&] { events.Dispatch<std::string>(GameEvent::Chat, "hi"); },
         {"text:hi"}},
        {"one argument on a no-argument id",
         [&] { events.Dispatch<int>(GameEvent::Start, 1); },
         {}},
        {"three arguments",
         [&] { events.Dispatch<int, float, std::string>(GameEvent::Move, 1, 2.0f, "x"); },
         {"three:1:2:x"}},
        {"three arguments, other order",
         [&] { events.Dispatch<int, std::string, float>(GameEvent::Move, 1, "x", 2.0f); },
         {}},
        {"id without entry", [&] { events.Dispatch<int>(static_cast<GameEvent>(99), 1); }, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calls.clear();
        row.dispatch();
        // A signature that does not match is skipped silently: the handler does not run and
        // nothing is thrown. Changing the order of the argument types is enough to miss.
        EXPECT_EQ(calls, row.expected);
    }
    // Four ids were registered above, and the lookup of 99 must not create a fifth.
    EXPECT_EQ(events.eventTable.size(), 4u);  // dispatching adds no entries
}

TEST_F(LEventTest, AnotherSignatureOnAnIdIsAnInvalidCast) {
    const auto onInt = Record<int>("int");
    events.AddListener(GameEvent::Score, onInt);
    // Unlike dispatching, adding or removing with another signature is an error while the id has a
    // handler. That includes removing a callback that was not added.
    EXPECT_THROW(events.AddListener(GameEvent::Score, Record<std::string>("text")),
                 LInvalidCastException);
    EXPECT_THROW(events.AddListener(GameEvent::Score, Record<>("none")), LInvalidCastException);
    EXPECT_THROW(events.RemoveListener(GameEvent::Score, Record<int, int>("pair")),
                 LInvalidCastException);
    EXPECT_TRUE(events.GetEvent(3).Is<FrameAction<int>>());
    // The entry still equals the single handler first added, so the three refused calls left it
    // unchanged.
    EXPECT_EQ(events.GetEvent(3).As<FrameAction<int>>(), onInt);
}

TEST_F(LEventTest, EnumerationsWithTheSameNumberShareAnEntry) {
    events.AddListener(UiEvent::Refresh, Record<int>("ui"));
    events.AddListener(GameEvent::Score, Record<int>("game"));
    // Both handlers run from one dispatch because Refresh and Score are both 3. The enumeration
    // type is not part of the key.
    events.Dispatch<int>(UiEvent::Refresh, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"ui:1", "game:1"}));
    EXPECT_EQ(events.eventTable.size(), 1u);
}

TEST_F(LEventTest, EntriesStayWhenTheirLastHandlerGoes) {
    const auto a = Record<int>("a");
    events.AddListener(GameEvent::Score, a);
    events.RemoveListener(GameEvent::Score, a);
    ASSERT_TRUE(events.eventTable.contains(3));
    // The key stays in the table with an absent callback as its value. GetEvent gives the same
    // absent result for 3, which has an entry, and 42, which has none, so only the table itself
    // can tell them apart.
    EXPECT_FALSE(events.eventTable.at(3));
    EXPECT_FALSE(events.GetEvent(3));
    EXPECT_FALSE(events.GetEvent(42));

    // The absent entry takes any signature again.
    events.AddListener(GameEvent::Score, Record<std::string>("text"));
    events.Dispatch<std::string>(GameEvent::Score, "ok");
    EXPECT_EQ(calls, (std::vector<std::string>{"text:ok"}));
}

TEST_F(LEventTest, RemovingWithoutAnEntryAddsNone) {
    // The table is empty here, so there is no signature to conflict with and the call has no
    // effect.
    events.RemoveListener(GameEvent::Chat, Record<int>("a"));
    EXPECT_TRUE(events.eventTable.empty());
}

TEST_F(LEventTest, AbsentIdCountsAsZero) {
    // The handler is stored under 0. Start reaches it by its value and the empty optional by the
    // same rule, hence two calls.
    events.AddListener(std::nullopt, Record<>("zero"));
    events.Dispatch(GameEvent::Start);
    events.Dispatch(std::optional<UiEvent>());
    EXPECT_EQ(calls, (std::vector<std::string>{"zero", "zero"}));
}

TEST_F(LEventTest, HandlerExceptionReachesTheDispatcher) {
    events.AddListener(GameEvent::Score,
                       FrameAction<int>([](int) { throw std::runtime_error("handler failed"); }));
    events.AddListener(GameEvent::Score, Record<int>("after"));
    // The exception passes through Dispatch to its caller, and the handler added after the
    // throwing one does not run.
    EXPECT_THROW(events.Dispatch<int>(GameEvent::Score, 1), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace lframe::test
