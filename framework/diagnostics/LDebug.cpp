// The log recorder: filtering, line and stack block format, the write rules and the log files.
#include "diagnostics/LDebug.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <string_view>

#include <fmt/format.h>

#include "core/FrameLife.h"
#include "engine/frame/FrameTime.h"
#include "engine/log/StackTrace.h"
#include "settings/LDefine.h"
#include "settings/LSetting.h"
#include "tools/LIOException.h"
#include "tools/LTool_File.h"
#include "tools/LTool_Path.h"

namespace lframe {
namespace {

// Turns engine log messages into text on disk through one static buffer. StartLogic subscribes to
// the log, and each message passes DebugHandle's filter, is formatted by AppendLogString and
// leaves through WriteLogToFile, which picks a file name from the clock at that moment. The buffer
// and its character count change together, and both are emptied only after a write has succeeded.
// No timer runs: writes are triggered by arriving messages and by OnLogicDestroy, so a quiet log
// stays in memory until one of these comes.
struct LocalStamp {
    std::tm fields{};
    int tenThousandths = 0;  // of the second, cut (not rounded) like the other clock displays
};

LocalStamp Now() {
    using namespace std::chrono;
    const system_clock::time_point now =
        LDebug::WallClock ? LDebug::WallClock() : system_clock::now();
    // Rounding down, not towards zero, keeps the remainder below non-negative even for times
    // before 1970. A remainder of 123456 microseconds gives 123456 / 100 = 1234, so the result
    // stays within 0 to 9999 and fits four digits.
    const auto seconds = floor<std::chrono::seconds>(now);
    LocalStamp stamp;
    stamp.tenThousandths =
        static_cast<int>(duration_cast<microseconds>(now - seconds).count() / 100);
    const std::time_t t = system_clock::to_time_t(seconds);
    localtime_r(&t, &stamp.fields);
    return stamp;
}

// "yyyy-MM-dd_HH:mm:ss.ffff"
std::string LineTime(const LocalStamp& s) {
    const std::tm& f = s.fields;
    return fmt::format("{:04}-{:02}-{:02}_{:02}:{:02}:{:02}.{:04}", f.tm_year + 1900, f.tm_mon + 1,
                       f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec, s.tenThousandths);
}

// "yyyyMMddHHmmss"
std::string FileTime(const LocalStamp& s) {
    const std::tm& f = s.fields;
    return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", f.tm_year + 1900, f.tm_mon + 1, f.tm_mday,
                       f.tm_hour, f.tm_min, f.tm_sec);
}

// UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é" (C3 A9)
// counts as 1.
std::size_t CodePoints(std::string_view utf8) noexcept {
    std::size_t count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

bool CarriesStack(engine::LogType type) noexcept {
    return type == engine::LogType::Error || type == engine::LogType::Assert ||
           type == engine::LogType::Exception;
}

// Append mode creates a missing file but not a missing folder; GetLogFileName has to create that
// first.
void AppendToFile(const std::string& path, std::string_view text) {
    std::ofstream file(path, std::ios::binary | std::ios::app);
    if (!file) throw LIOException("cannot open the log file", path);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing before the check brings a failed disk write to light here; the destructor's own
    // flush would lose the error silently.
    file.flush();
    if (!file) throw LIOException("cannot write the log file", path);
}

}  // namespace

void LDebug::StartLogic() {
    ResetBuffer();
    // A second StartLogic replaces the earlier subscription; otherwise each message would be
    // recorded twice.
    if (mLogCallbackId != 0) engine::Log::removeMessageReceived(mLogCallbackId);
    mLogCallbackId = engine::Log::addMessageReceived([this](const engine::LogMessage& message) {
        // Only errors, asserts and exceptions write their stack; the others' stacks are never
        // turned into text.
        DebugHandle(message.text, CarriesStack(message.type) ? message.stackTrace() : std::string(),
                    message.type);
    });
    mWriteLogTime = engine::Time::unscaledTime();
}

void LDebug::OnLogicDestroy() {
    // Unsubscribe first: should the last write fail, its error report must not come back here.
    if (mLogCallbackId != 0) engine::Log::removeMessageReceived(mLogCallbackId);
    mLogCallbackId = 0;
    WriteLogToFile(true);
}

void LDebug::DebugHandle(const std::string& logString, const std::string& stackTrace,
                         engine::LogType log_type) {
    if (logString.empty()) return;
    // The filter compares the enumerators' numeric values, so their order decides what is dropped.
    if (log_type != engine::LogType::Exception &&
        static_cast<int>(log_type) > static_cast<int>(LSetting::Log()->FilterLogType_Write))
        return;
    AppendLogString(logString, stackTrace, log_type);
}

void LDebug::AppendLogString(const std::string& logString, const std::string& stackTrace,
                             engine::LogType log_type) {
    const std::size_t before = logWriteBuilder.size();
    logWriteBuilder +=
        fmt::format("[{0}]:{1} [T={2}]\n", engine::toString(log_type), logString, LineTime(Now()));
    const bool withStack = CarriesStack(log_type) && !stackTrace.empty();
    if (withStack)
        logWriteBuilder += fmt::format(
            "\n--------BeginStack--------\n{0}\n---------EndStack--------\n", stackTrace);
    // Only the newly added text is scanned, including its brackets, time stamp and stack block.
    logWriteLength += CodePoints(std::string_view(logWriteBuilder).substr(before));

    if (withStack) WriteLogToFile(true);
    // The limit is exclusive: with WriteFileLenth at 1, 1024 characters stay buffered and 1025 are
    // written. After a stack write the count is already 0.
    if (LSetting::Log()->WriteFileLenth * 1024.0f < static_cast<float>(logWriteLength))
        WriteLogToFile(true);
    // The new line is already buffered, so a timed write includes the message that triggered it.
    // After a forced write above, the due time has moved on and this call normally does nothing.
    WriteLogToFile(false);
}

void LDebug::WriteLogToFile(bool writeNow) {
    const float now = engine::Time::unscaledTime();
    if (!writeNow && !(now > mWriteLogTime)) return;
    if (!logWriteBuilder.empty()) {
        AppendToFile(GetLogFileName(), logWriteBuilder);
        ResetBuffer();
    }
    // Reached with an empty buffer too, but not when the append throws: the due time then stays as
    // it was and a later message tries again.
    mWriteLogTime = now + LSetting::Log()->WriteFileInterval;
}

std::string LDebug::GetLogFileName() {
    const std::string path = LTool_Path::CombinePath(LDefine::FullPath::Temporary::GameLog(),
                                                     "GameLog_" + FileTime(Now()) + ".log");
    LTool_File::CreateFilePath(path);
    return path;
}

void LDebug::RecordErrorStackTrace() {
    // Its own frame is found by name rather than counted: instrumented builds add or fold frames
    // around the capture.
    const std::vector<engine::StackFrame> frames = engine::StackTrace::capture().frames();
    // If the name is not found, this stays 0 and the trace starts at the innermost captured frame.
    std::size_t caller = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].function.find("LDebug::RecordErrorStackTrace") != std::string::npos) {
            caller = i + 1;
            break;
        }
    }
    const std::string trace = engine::StackTrace::format(frames, caller);
    // When no frame follows this function's own, an empty frame stands in and avoids reading past
    // the end.
    const engine::StackFrame first = caller < frames.size() ? frames[caller] : engine::StackFrame{};
    engine::Log::write(engine::LogType::Error,
                       engine::Log::formatMessage("[ErrorStack] {0} / {1} / {2} / {3}", first.file,
                                                  first.function, first.line, trace),
                       trace);
}

// The unwritten buffer of an ended run is lost, as it is at app end.
const bool LDebug::kLastsOneLife = FrameLife::AtEnd([] {
    ResetBuffer();
    mWriteLogTime = 0.0f;
    // A clock set during one run must not stamp the next; once empty, Now reads the system clock
    // again.
    WallClock = {};
});

void LDebug::ResetBuffer() noexcept {
    logWriteBuilder.clear();
    logWriteLength = 0;
}

}  // namespace lframe
