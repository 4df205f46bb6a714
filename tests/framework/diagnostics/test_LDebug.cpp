// The log recorder on the manual clock: the type filter, the line and stack formats, the write
// rules (stack, size, interval, app end), log file names per second and RecordErrorStackTrace.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LFrame.h"
#include "diagnostics/LDebug.h"
#include "engine/frame/FrameTime.h"
#include "engine/log/Log.h"
#include "settings/LSerialize.h"
#include "settings/LSetting.h"
#include "support/FrameTestSupport.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tools/LIOException.h"

namespace lframe::test {

// Outside the anonymous namespace so that its name is in the stack trace; the barrier keeps the
// call from becoming a jump that would leave this frame out.
[[gnu::noinline]] void RecordErrorStackTraceFromHere() {
    LDebug::RecordErrorStackTrace();
    __asm__ volatile("" ::: "memory");
}

namespace {

using namespace std::chrono;
using engine::LogType;
using Names = std::vector<std::string>;

class LDebugTest : public FrameFixture {
protected:
    LDebugTest() {
        // Wall clock: the fixed date at the frame the recorder starts in, then on with the
        // manual clock, so seconds pass as the test steps.
        LDebug::WallClock = [this] {
            const double since = engine::Time::realtimeSinceStartup() - startReal_;
            return wallAtStart_ + duration_cast<system_clock::duration>(duration<double>(since));
        };
    }
    // The recorder's last write, at the engine's end, reads the wall clock above and so this
    // fixture's members: the engine goes first.
    ~LDebugTest() override { resetEngine(); }

    // Runs quarter-second frames (frames are capped at a third) until the start-up task has
    // started the modules, the recorder among them. Wall time is then 2026-03-04
    // 05:06:07.623456 UTC.
    LDebug& StartRecorder() {
        StartEngine();
        RunUntilStarted();
        // Taken after the start-up frames, however many there were, so that the pinned date falls
        // on the current frame.
        startReal_ = engine::Time::realtimeSinceStartup();
        startUnscaled_ = engine::Time::unscaledTime();
        // Returns the recorder that start-up has already made and started.
        return LFrame::GetModule<LDebug>();
    }

    // Replaces the fixture's general version with quarter-second frames, at most 20 of them, so a
    // start-up that hangs fails instead of looping. The fatal assertion needs a function returning
    // void and leaves just this one, not the calling test.
    void RunUntilStarted() {
        for (int i = 0; i < 20 && !Frame().isFrameInitDone; ++i) {
            engine_->workers().waitIdle();  // the start-up's background work arrives in time
            step(0.25);
        }
        ASSERT_TRUE(Frame().isFrameInitDone);
    }

    [[nodiscard]] std::filesystem::path LogDir() const {
        return root_.path() / "cache" / "GameLog";
    }

    [[nodiscard]] Names LogFiles() const {
        Names names;
        // Iterating a missing folder would throw; before the first write there may be none.
        if (!std::filesystem::exists(LogDir())) return names;
        for (const auto& entry : std::filesystem::directory_iterator(LogDir()))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified. The names carry the time from year to second in fixed
        // width, so sorting them also puts them in order of time.
        std::sort(names.begin(), names.end());
        return names;
    }

    [[nodiscard]] std::string FileText(const std::string& name) const {
        return readText(LogDir() / name);
    }

    // Everything recorded so far: the files in name order, then the buffer.
    [[nodiscard]] std::string Recorded() const {
        std::string all;
        for (const auto& name : LogFiles()) all += FileText(name);
        return all + LDebug::logWriteBuilder;
    }

    // Line and file times are local: every test but the one about zones reads them in UTC.
    ScopedEnv utc_{"TZ", "UTC0"};
    // The fraction .623456 appears as .6234 in the lines: the digits are cut off, since rounding
    // would give .6235.
    sys_time<microseconds> wallAtStart_ = sys_days{2026y / March / 4} + 5h + 6min + 7s + 623456us;
    double startReal_ = 0.0;
    // Base for the due time of timed writes, which follows unscaled time rather than the wall
    // clock.
    float startUnscaled_ = 0.0f;
};

TEST_F(LDebugTest, TypeFilterKeepsTypesUpToTheSettingAndExceptionsAlways) {
    struct Case {
        LogType filter;
        std::vector<LogType> recorded;
    };
    const Case cases[] = {
        {LogType::Warning, {LogType::Error, LogType::Assert, LogType::Warning, LogType::Exception}},
        {LogType::Error, {LogType::Error, LogType::Exception}},
        {LogType::Log,
         {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log, LogType::Exception}},
    };
    const LogType all[] = {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log,
                           LogType::Exception};
    StartRecorder();
    for (const Case& c : cases) {
        // Changed while the recorder runs, so the filter has to be read for each message.
        LSetting::Log()->FilterLogType_Write = c.filter;
        for (const LogType type : all) {
            // Includes the filter's number, because the text recorded in earlier rounds is still
            // there and must not match.
            const std::string text = "msg-" + std::string(engine::toString(type)) + "-" +
                                     std::to_string(static_cast<int>(c.filter)) + ".";
            engine::Log::write(type, text);
            const bool expected =
                std::find(c.recorded.begin(), c.recorded.end(), type) != c.recorded.end();
            // Searches files and buffer together: types that come with a stack are written out at
            // once, the others may still be waiting.
            EXPECT_EQ(Recorded().find("[" + std::string(engine::toString(type)) + "]:" + text +
                                      " [T=") != std::string::npos,
                      expected)
                << text;
        }
    }
}

TEST_F(LDebugTest, EmptyMessagesAreIgnoredWhateverTheirType) {
    StartRecorder();
    LSetting::Log()->FilterLogType_Write = LogType::Log;
    for (const LogType type :
         {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log, LogType::Exception})
        engine::Log::write(type, "", "  at somewhere\n");
    // Moves time on so that a timed write would be due; an empty message must not trigger one or
    // create a file.
    step(0.25);
    engine::Log::write(LogType::Warning, "");
    EXPECT_TRUE(LDebug::logWriteBuilder.empty());
    EXPECT_TRUE(LogFiles().empty());
}

TEST_F(LDebugTest, ErrorWithStackIsWrittenAtOnceWithItsBlockAndAWarningKeepsNoStack) {
    StartRecorder();
    engine::Log::write(LogType::Warning, "careful", "  at warner()\n");
    EXPECT_EQ(LDebug::logWriteBuilder, "[Warning]:careful [T=2026-03-04_05:06:07.6234]\n");
    EXPECT_TRUE(LogFiles().empty());  // the start frame: no timed write yet

    // The write takes the whole buffer, so the earlier warning lands in the file ahead of the
    // error.
    engine::Log::write(LogType::Error, "broken", "  at thrower()\n  at main\n");
    EXPECT_TRUE(LDebug::logWriteBuilder.empty());
    ASSERT_EQ(LogFiles(), (Names{"GameLog_20260304050607.log"}));
    EXPECT_EQ(
        FileText("GameLog_20260304050607.log"),
        "[Warning]:careful [T=2026-03-04_05:06:07.6234]\n"
        "[Error]:broken [T=2026-03-04_05:06:07.6234]\n"
        "\n--------BeginStack--------\n  at thrower()\n  at main\n\n---------EndStack--------\n");

    // Without a stack trace an error is an ordinary line (the log itself always attaches one,
    // so this goes straight to the recorder).
    LDebug::AppendLogString("bare", "", LogType::Error);
    EXPECT_EQ(LDebug::logWriteBuilder, "[Error]:bare [T=2026-03-04_05:06:07.6234]\n");
}

TEST_F(LDebugTest, ExceptionsAndAssertsWithStacksAreWrittenAtOnce) {
    StartRecorder();
    for (const LogType type : {LogType::Assert, LogType::Exception}) {
        engine::Log::write(type, "bad", "  at here\n");
        // Checked per type, since the file below could not show whether the first had waited for
        // the second.
        EXPECT_TRUE(LDebug::logWriteBuilder.empty()) << engine::toString(type);
    }
    // Both fall in the same second and therefore share one file, in the order they were logged.
    EXPECT_EQ(FileText("GameLog_20260304050607.log"),
              "[Assert]:bad [T=2026-03-04_05:06:07.6234]\n\n--------BeginStack--------\n  at "
              "here\n\n---------EndStack--------\n"
              "[Exception]:bad [T=2026-03-04_05:06:07.6234]\n\n--------BeginStack--------\n  at "
              "here\n\n---------EndStack--------\n");
}

TEST_F(LDebugTest, TimedWritesFollowUnscaledTimeWithTheIntervalStrictlyPassed) {
    StartRecorder();
    engine::Time::setTimeScale(0.0f);  // game time stands still; unscaled time goes on

    step(0.25);  // start + 0.25
    engine::Log::warning("one");
    EXPECT_TRUE(LDebug::logWriteBuilder.empty());  // due as soon as time moved on since the start
    // The write at start + 0.25 sets the next due time ten seconds later, at start + 10.25.
    EXPECT_FLOAT_EQ(LDebug::mWriteLogTime, startUnscaled_ + 10.25f);
    step(0.25);
    engine::Log::warning("two");
    step(0.25);
    engine::Log::warning("three");
    EXPECT_EQ(LogFiles().size(), 1u);
    EXPECT_NE(LDebug::logWriteBuilder.find("[Warning]:two"), std::string::npos);
    EXPECT_NE(LDebug::logWriteBuilder.find("[Warning]:three"), std::string::npos);

    // Three steps have reached 0.75, and 38 more of 0.25 add 9.5, exactly the due time. Equal is
    // not enough, so "four" still waits.
    step(0.25, 38);  // start + 10.25: not later than the due time
    engine::Log::warning("four");
    EXPECT_NE(LDebug::logWriteBuilder.find("[Warning]:four"), std::string::npos);
    step(0.25);  // start + 10.5
    engine::Log::warning("five");
    EXPECT_TRUE(LDebug::logWriteBuilder.empty());
    const Names files = LogFiles();
    // The second write comes ten seconds after the first, so it gets a file of its own, holding
    // all that gathered since.
    ASSERT_EQ(files.size(), 2u);
    const std::string second = FileText(files[1]);
    for (const char* word : {"two", "three", "four", "five"})
        EXPECT_NE(second.find(word), std::string::npos) << word;
    EXPECT_EQ(FileText(files[0]).find("two"), std::string::npos);
}

TEST_F(LDebugTest, ABufferBeyondTheSizeLimitIsWrittenAtOnceCountingCharacters) {
    StartRecorder();
    // One unit stands for 1024 characters. Each wide line has 400 characters plus 40 of type and
    // time, so two make 880; the third adds 240 and passes the limit at 1120. Counting bytes would
    // already have written at the second line.
    LSetting::Log()->WriteFileLenth = 1.0f;
    // 400 two-byte characters: two lines are about 880 characters but 1680 bytes.
    std::string wide;
    for (int i = 0; i < 400; ++i) wide += "\xC3\xA9";
    engine::Log::warning(wide);
    engine::Log::warning(wide);
    EXPECT_TRUE(LogFiles().empty());
    engine::Log::warning(std::string(200, 'x'));  // past 1024 characters
    EXPECT_TRUE(LDebug::logWriteBuilder.empty());
    ASSERT_EQ(LogFiles().size(), 1u);
    EXPECT_NE(FileText(LogFiles()[0]).find(wide), std::string::npos);  // UTF-8 as it came
}

TEST_F(LDebugTest, WritesWithinOneSecondShareAFileAndALaterSecondStartsANewOne) {
    StartRecorder();  // wall 05:06:07.62
    engine::Log::write(LogType::Error, "first", "  at a\n");
    engine::Log::write(LogType::Error, "second", "  at b\n");
    step(0.25);  // 07.87
    engine::Log::write(LogType::Error, "third", "  at c\n");
    EXPECT_EQ(LogFiles(), (Names{"GameLog_20260304050607.log"}));
    // The steps go from 07.62 over 07.87 to 08.12. File names hold whole seconds, so the third
    // message still joins the first file and the fourth opens a new one.
    step(0.25);  // 08.12
    engine::Log::write(LogType::Error, "fourth", "  at d\n");
    ASSERT_EQ(LogFiles(), (Names{"GameLog_20260304050607.log", "GameLog_20260304050608.log"}));
    const std::string first = FileText("GameLog_20260304050607.log");
    EXPECT_LT(first.find("[Error]:first"), first.find("[Error]:second"));
    EXPECT_LT(first.find("[Error]:second"), first.find("[Error]:third"));
    // Position 0 means the new file begins with this line and repeats nothing from the old one.
    EXPECT_EQ(
        FileText("GameLog_20260304050608.log").find("[Error]:fourth [T=2026-03-04_05:06:08.1234]"),
        0u);
}

TEST_F(LDebugTest, WritesAppendToAnExistingFileOfTheSameSecond) {
    StartRecorder();
    writeText(LogDir() / "GameLog_20260304050607.log", "earlier\n");
    engine::Log::write(LogType::Error, "later", "  at a\n");
    // Searching backwards from position 0 can match just the start, so this is a prefix test: the
    // old text must stay in front.
    EXPECT_EQ(FileText("GameLog_20260304050607.log").rfind("earlier\n[Error]:later", 0), 0u);
}

TEST_F(LDebugTest, TimesAreLocal) {
    // In this notation the sign is reversed, so JST-9 lies nine hours ahead of UTC and 05:06:07
    // becomes 14:06:07 in both the name and the line.
    const ScopedEnv zone("TZ", "JST-9");
    StartRecorder();
    engine::Log::write(LogType::Error, "local", "  at a\n");
    ASSERT_EQ(LogFiles(), (Names{"GameLog_20260304140607.log"}));
    EXPECT_EQ(FileText(LogFiles()[0]).rfind("[Error]:local [T=2026-03-04_14:06:07.6234]\n", 0), 0u);
}

TEST_F(LDebugTest, WithoutAPinnedClockNamesComeFromTheSystemClock) {
    // Undoes the constructor's pinned clock; an empty function makes the recorder use the system
    // clock.
    LDebug::WallClock = {};
    StartRecorder();
    const auto name = [](system_clock::time_point t) {
        const std::time_t seconds = system_clock::to_time_t(t);
        std::tm local{};
        localtime_r(&seconds, &local);
        char text[32];
        std::strftime(text, sizeof text, "GameLog_%Y%m%d%H%M%S.log", &local);
        return std::string(text);
    };
    // Names taken before and after the write bracket the real one, so the test holds even when a
    // second passes in between. Fixed-width digits let plain string comparison stand for
    // comparison of times.
    const std::string before = name(system_clock::now());
    engine::Log::write(LogType::Error, "now", "  at a\n");
    const std::string after = name(system_clock::now());
    const Names files = LogFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_GE(files[0], before);
    EXPECT_LE(files[0], after);
}

TEST_F(LDebugTest, TheLogFolderNameComesFromTheSettingsFile) {
    writeText(root_.path() / "persistent" / "AssetData" / "FrameSetting.json",
              R"({"mCommonSetting": {"AppGameLogPath": "DeviceLogs"}})");
    // The constructor loaded the settings before this file existed, so they must be read again
    // before the recorder starts.
    static_cast<void>(LSerialize::Load<LSetting>(true));
    StartRecorder();
    EXPECT_EQ(
        LDebug::GetLogFileName(),
        (root_.path() / "cache" / "DeviceLogs" / "GameLog_20260304050607.log").generic_string());
    // The folder exists although this test has logged nothing to it.
    EXPECT_TRUE(std::filesystem::is_directory(root_.path() / "cache" / "DeviceLogs"));
}

TEST_F(LDebugTest, TheBufferIsWrittenAtAppEndAndNothingIsHeardAfterwards) {
    StartRecorder();
    engine::Log::warning("last words");
    ASSERT_TRUE(LogFiles().empty());
    // Ends the application, which writes the waiting line although no size or time rule asked for
    // it.
    resetEngine();
    ASSERT_EQ(LogFiles().size(), 1u);
    EXPECT_EQ(FileText(LogFiles()[0]), "[Warning]:last words [T=2026-03-04_05:06:07.6234]\n");
    // The recorder has stopped listening, so the message does not even reach the static buffer.
    engine::Log::warning("after the end");
    EXPECT_TRUE(LDebug::logWriteBuilder.empty());
}

TEST_F(LDebugTest, AFailedWriteReachesTheCallerAndKeepsTheBuffer) {
    StartRecorder();
    // A plain file occupies the folder's path, so the log file cannot be created inside it.
    writeText(LogDir(), "a file where the log folder should be");
    engine::Log::warning("kept");
    EXPECT_THROW(LDebug::WriteLogToFile(true), LIOException);
    // The buffer may be cleared only after a successful write; otherwise this line would be lost.
    EXPECT_EQ(LDebug::logWriteBuilder, "[Warning]:kept [T=2026-03-04_05:06:07.6234]\n");
}

TEST_F(LDebugTest, MessagesBeforeStartLogicAreNotRecorded) {
    StartEngine();
    // Creating the module is not enough to record: listening begins with StartLogic, which the
    // start-up task calls later.
    static_cast<void>(LFrame::GetModule<LDebug>());  // created before the start-up task ran
    engine::Log::write(LogType::Error, "too early", "  at a\n");
    RunUntilStarted();  // the start-up task starts it
    engine::Log::write(LogType::Error, "in time", "  at b\n");
    EXPECT_EQ(Recorded().find("too early"), std::string::npos);
    EXPECT_NE(Recorded().find("in time"), std::string::npos);
}

TEST_F(LDebugTest, RecordErrorStackTraceNamesItsCallerAndIsWrittenWithTheStack) {
    StartRecorder();
    // Drops the start-up's messages so that the count and the last message below belong to this
    // call.
    log_.clear();
    RecordErrorStackTraceFromHere();
    ASSERT_EQ(log_.count(LogType::Error), 1);
    const engine::LogMessage& message = log_.messages().back();
    // "[ErrorStack] file / method / line / trace", from the debug information of this build.
    const std::string head = "[ErrorStack] ";
    ASSERT_EQ(message.text.rfind(head, 0), 0u) << message.text;
    std::vector<std::string> parts;
    std::size_t pos = head.size();
    // Cuts at the first three separators: file, method and line. What follows the third is left
    // whole as the trace.
    for (int i = 0; i < 3; ++i) {
        const std::size_t bar = message.text.find(" / ", pos);
        ASSERT_NE(bar, std::string::npos) << message.text;
        parts.push_back(message.text.substr(pos, bar - pos));
        // Skips the three characters of the separator, so the next part begins right behind it.
        pos = bar + 3;
    }
    EXPECT_NE(parts[0].find("test_LDebug.cpp"), std::string::npos) << parts[0];
    EXPECT_NE(parts[1].find("RecordErrorStackTraceFromHere"), std::string::npos) << parts[1];
    EXPECT_GT(std::stoi(parts[2]), 0);
    // {3} is the whole trace from the caller outwards, and it is also the message's stack.
    EXPECT_EQ(message.text.substr(pos), message.stackTrace());
    // Rebuilds the first trace line from the three parts, which proves that they describe the
    // outermost recorded caller frame and not the recorder's own.
    EXPECT_EQ(message.stackTrace().rfind(
                  "  at " + parts[1] + " (" + parts[0] + ":" + parts[2] + ")\n", 0),
              0u)
        << message.stackTrace();

    ASSERT_EQ(LogFiles().size(), 1u);
    const std::string file = FileText(LogFiles()[0]);
    EXPECT_EQ(file.rfind("[Error]:" + message.text + " [T=", 0), 0u);
    // The block in the file must hold the same trace as the message, framed by the two marker
    // lines.
    EXPECT_NE(file.find("--------BeginStack--------\n" + message.stackTrace() +
                        "\n---------EndStack--------\n"),
              std::string::npos);
}

}  // namespace
}  // namespace lframe::test
