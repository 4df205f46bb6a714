// LDebug: the log recorder, a module that copies the engine log's warnings, errors and
// exceptions into time-stamped files of the cache directory.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "core/LBase_Module.h"
#include "engine/log/Log.h"

namespace lframe {

/// The log recorder. The frame root creates it at start-up when `LSetting::Common()->UseRecordLog`
/// is on; from its StartLogic on it receives every message the engine logs on the main thread.
///
/// Accepted messages (the types up to `LSetting::Log()->FilterLogType_Write`, and exceptions
/// always; empty messages never) are buffered as lines "[Warning]:text
/// [T=2026-03-04_05:06:07.1234]". The buffer is appended to "GameLog_yyyyMMddHHmmss.log" in the
/// cache's log folder
/// (`Common.AppGameLogPath`, "GameLog" by default):
/// - at once after an error, assert or exception that carries a stack trace (written below its
///   line between "--------BeginStack--------" and "---------EndStack--------");
/// - at once when it holds more than `WriteFileLenth` x 1024 characters;
/// - otherwise with the first message after `WriteFileInterval` seconds of unscaled time have
///   passed since the last write;
/// - and when the recorder is destroyed at app end, so the last lines of a run are kept.
/// Writes within one second of wall-clock time share a file; the files are never deleted.
///
/// \code
///   // Anywhere: logs "[ErrorStack] file / method / line / stack" as an error, which the
///   // recorder writes to disk at once.
///   lframe::LDebug::RecordErrorStackTrace();
/// \endcode
class LDebug : public LBase_Module {
public:
    /// The accepted lines not yet written. Read it; change it only through AppendLogString.
    static inline std::string logWriteBuilder;
    /// Unscaled game time (seconds) after which the next message triggers a timed write.
    static inline float mWriteLogTime = 0.0f;
    /// Where the local date and time of lines and file names come from; the system clock when
    /// empty. Tests pin it.
    static inline std::function<std::chrono::system_clock::time_point()> WallClock;

    /// Empties the buffer, starts listening to the engine log and sets the first timed write due
    /// as soon as unscaled time moves on.
    void StartLogic() override;

    /// The engine log's callback: drops empty messages and messages above the type filter
    /// (exceptions pass whatever the filter says), buffers the rest.
    void DebugHandle(const std::string& logString, const std::string& stackTrace,
                     engine::LogType log_type);

    /// Formats and buffers one message, then writes the buffer when one of the rules above says so.
    static void AppendLogString(const std::string& logString, const std::string& stackTrace,
                                engine::LogType log_type);

    /// Appends the buffer to the file of the current second and empties it, when `writeNow` or
    /// when the timed write is due; either way the next timed write is due `WriteFileInterval`
    /// seconds from now. A file-system failure reaches the caller (the buffer is then kept).
    static void WriteLogToFile(bool writeNow);

    /// The full path of the file a write made now goes to; its folder is created when missing.
    [[nodiscard]] static std::string GetLogFileName();

    /// Logs the error "[ErrorStack] {0} / {1} / {2} / {3}": the calling frame's source file
    /// (empty where the build carries none), its function, its line (0 where unknown) and the
    /// whole stack trace from the caller outwards.
    [[gnu::noinline]] static void RecordErrorStackTrace();

protected:
    /// Writes what is still buffered and stops listening.
    void OnLogicDestroy() override;

private:
    static void ResetBuffer() noexcept;
    // Registers the fields' reset at the end of each framework life (FrameLife).
    static const bool kLastsOneLife;

    // Characters (code points) in logWriteBuilder, kept alongside so the size rule needs no scan.
    static inline std::size_t logWriteLength = 0;
    engine::Log::CallbackId mLogCallbackId = 0;
};

}  // namespace lframe
