// The engine log: types, formatting, callbacks, capture and messages from other threads.
#include <atomic>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "engine/log/StackTrace.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

// log_ and step(), which the tests use without declaring them, come from the base fixture.
class LogTest : public lframe::test::EngineFixture {};

// Pins each enumerator to its number, so reordering or inserting one fails here although the rest
// of the code would still compile.
TEST_F(LogTest, TypesKeepTheirNumbers) {
    EXPECT_EQ(static_cast<int>(engine::LogType::Error), 0);
    EXPECT_EQ(static_cast<int>(engine::LogType::Assert), 1);
    EXPECT_EQ(static_cast<int>(engine::LogType::Warning), 2);
    EXPECT_EQ(static_cast<int>(engine::LogType::Log), 3);
    EXPECT_EQ(static_cast<int>(engine::LogType::Exception), 4);
}

TEST_F(LogTest, NumberedPlaceholdersAndLiteralMessages) {
    // The index in the braces picks the argument, not its position in the text: {1} takes 2 and
    // {0} takes "b".
    engine::Log::info("{1} then {0}", "b", 2);
    engine::Log::warning("a literal {0} without arguments");
    engine::Log::error("escaped {{ and }} with {0}", 1.5);
    engine::Log::info("broken {0 pattern", 1);  // malformed: kept as it stands
    EXPECT_EQ(log_.texts(engine::LogType::Log),
              (std::vector<std::string>{"2 then b", "broken {0 pattern"}));
    EXPECT_TRUE(log_.contains(engine::LogType::Warning, "a literal {0} without arguments"));
    EXPECT_TRUE(log_.contains(engine::LogType::Error, "escaped { and } with 1.5"));
}

TEST_F(LogTest, CallbackReceivesTextStackTraceAndType) {
    std::vector<engine::LogMessage> seen;
    // The callback holds seen by reference, so it has to be removed by its id before seen goes out
    // of scope.
    auto id =
        engine::Log::addMessageReceived([&](const engine::LogMessage& m) { seen.push_back(m); });
    engine::Log::warning("careful");
    engine::Log::removeMessageReceived(id);
    // Sent after the removal: the count of exactly one below shows that the callback is really
    // gone.
    engine::Log::warning("not seen");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "careful");
    EXPECT_EQ(seen[0].type, engine::LogType::Warning);
    // GoogleTest calls each test body from testing::Test::Run, so that name has to appear in a
    // stack captured inside the test.
    EXPECT_NE(seen[0].stackTrace().find("testing::Test::Run"), std::string::npos)
        << seen[0].stackTrace();
}

TEST_F(LogTest, ExceptionsCarryTypeMessageAndTheStackOfTheThrow) {
    try {
        throw engine::Error("thrown here");
    } catch (...) {
        // Called inside the handler because std::current_exception() returns null once no
        // exception is being handled.
        engine::Log::exception(std::current_exception());
    }
    ASSERT_EQ(log_.count(engine::LogType::Exception), 1);
    const auto& m = log_.messages().back();
    EXPECT_EQ(m.text, "engine::Error: thrown here");
    EXPECT_FALSE(m.stackTrace().empty());
}

TEST_F(LogTest, MessagesFromOtherThreadsReachCallbacksOnTheMainThreadInOrder) {
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> deliveredOn;
    auto id = engine::Log::addMessageReceived(
        [&](const engine::LogMessage&) { deliveredOn.push_back(std::this_thread::get_id()); });
    std::thread worker([] {
        for (int i = 0; i < 100; ++i) engine::Log::info("from worker {0}", i);
    });
    // After the join all 100 messages have been sent, so an empty log below means they are held
    // back, not late.
    worker.join();
    EXPECT_TRUE(
        log_.texts(engine::LogType::Log).empty());  // not yet: they wait for the main thread
    step();                                         // frame step 3 delivers them
    engine::Log::removeMessageReceived(id);
    auto texts = log_.texts(engine::LogType::Log);
    ASSERT_EQ(texts.size(), 100u);
    EXPECT_EQ(texts.front(), "from worker 0");
    EXPECT_EQ(texts.back(), "from worker 99");
    // Each callback ran on the thread that called step(), not on the worker that logged.
    for (auto t : deliveredOn) EXPECT_EQ(t, mainThread);
}

TEST_F(LogTest, AThreadKeepsLoggingWhileAnEngineNamesTheMainThreadAnew) {
    // Each engine names its thread the main thread as it is made; a worker that logs meanwhile
    // reads that name (a data race a thread sanitizer build reports, were it not atomic).
    std::atomic<bool> done{false};
    std::thread worker([&done] {
        for (int i = 0; i < 500; ++i) engine::Log::info("from worker {0}", i);
        done = true;
    });
    while (!done) engine::Log::setMainThread();
    worker.join();
    step();
    const auto texts = log_.texts(engine::LogType::Log);
    ASSERT_EQ(texts.size(), 500u);
    EXPECT_EQ(texts.back(), "from worker 499");
}

// Made before the log's own state, so destroyed after it at exit: its thread starts logging
// when the log would otherwise be gone.
struct LogsFromAThreadAtExit {
    ~LogsFromAThreadAtExit() {
        std::thread([] { engine::Log::warning("a worker still logging at exit"); }).join();
        engine::Log::warning("and the main thread after it");
    }
};

[[noreturn]] void logThenExit() {
    static LogsFromAThreadAtExit late;
    engine::Log::setConsoleEnabled(false);
    engine::Log::setMainThread();
    engine::Log::info("the log is in use");
    std::exit(0);
}

TEST(LogShutdown, AThreadThatStartsLoggingDuringTheExitFindsTheLogStillThere) {
    // A fresh process, so that the log's state is made after the object above.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(logThenExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// Inlined, the function would have no frame of its own and frames[0] could not name it.
[[gnu::noinline]] engine::StackTrace captureHere() {
    auto trace = engine::StackTrace::capture();
    __asm__ volatile("" ::: "memory");  // keeps the call a call, so this frame stays
    return trace;
}

TEST(StackTraceTest, FramesCarryFunctionFileAndLineFromTheDebugInformation) {
    auto frames = captureHere().frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_NE(frames[0].function.find("captureHere"), std::string::npos) << frames[0].function;
    EXPECT_NE(frames[0].file.find("test_Log.cpp"), std::string::npos) << frames[0].file;
    EXPECT_GT(frames[0].line, 0);
    std::string text = engine::StackTrace::format(frames);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The prefix stops at the colon after the file, which leaves the line number free to change.
    EXPECT_EQ(text.rfind("  at " + frames[0].function + " (" + frames[0].file + ":", 0), 0u)
        << text;
}

// Symbols prepared on another thread while this one asks for them: both get the same frames.
TEST(StackTraceTest, SymbolsPreparedOnAWorkerMeanwhileGiveTheSameFrames) {
    const engine::StackTrace trace = captureHere();
    std::thread worker([&] { engine::StackTrace::prepareSymbols(trace); });
    const auto frames = trace.frames();
    worker.join();
    ASSERT_FALSE(frames.empty());
    EXPECT_NE(frames[0].file.find("test_Log.cpp"), std::string::npos) << frames[0].file;
    EXPECT_EQ(engine::StackTrace::format(frames), trace.toString());
}

}  // namespace
}  // namespace lframe::test
