// The engine log: the one place every message of the engine, the framework and the game goes.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include <optional>

#include <fmt/format.h>

#include "engine/log/StackTrace.h"

namespace engine {

/// The five kinds of log message. The numbers are part of the contract: filters and stored
/// settings use them.
enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

[[nodiscard]] std::string_view toString(LogType type) noexcept;

/// One delivered message. Its stack trace is captured when the message is logged and turned
/// into text the first time someone reads it, so messages nobody asks the stack of stay cheap.
class LogMessage {
public:
    LogMessage() = default;
    /// A message whose stack trace is already text (a message read back from elsewhere).
    LogMessage(std::string text, std::string stackTrace, LogType type)
        : text(std::move(text)), type(type), stackText_(std::move(stackTrace)) {}
    /// A message with a captured stack, turned into text when first read.
    LogMessage(std::string text, StackTrace stackTrace, LogType type)
        : text(std::move(text)), type(type), stack_(std::move(stackTrace)) {}

    /// The message as logged, placeholders filled in.
    std::string text;
    /// What kind of message it is.
    LogType type = LogType::Log;

    /// "  at function (file:line)" lines, innermost first.
    [[nodiscard]] const std::string& stackTrace() const {
        if (!stackText_) stackText_ = stack_.toString();
        return *stackText_;
    }

private:
    StackTrace stack_;
    mutable std::optional<std::string> stackText_;
};

/// The engine log.
///
/// Messages go to the console sink (stderr, on by default) at once, and to every
/// message-received callback on the main thread: a message logged on another thread is queued
/// and handed over when the main thread next logs or the engine delivers its pending messages
/// (phase Completions), never dropped. Every message carries the stack trace of the place that
/// logged it.
///
/// Messages with arguments use numbered placeholders: `Log::warning("bad id {0} in {1}", id,
/// file)`. A message without arguments is taken literally (braces and all).
///
/// \code
///   auto id = engine::Log::addMessageReceived([](const engine::LogMessage& m) { ... });
///   engine::Log::info("loaded {0} bundles", count);
///   engine::Log::removeMessageReceived(id);
/// \endcode
class Log {
public:
    /// What a message-received callback is given: each message, on the main thread.
    using Callback = std::function<void(const LogMessage&)>;
    /// Names an added callback for removeMessageReceived().
    using CallbackId = std::uint64_t;

    /// A message of LogType::Log, taken literally. Any thread; never throws for the text it is
    /// given.
    static void info(std::string_view message) { write(LogType::Log, std::string(message)); }
    /// A message of LogType::Warning, taken literally.
    static void warning(std::string_view message) { write(LogType::Warning, std::string(message)); }
    /// A message of LogType::Error, taken literally.
    static void error(std::string_view message) { write(LogType::Error, std::string(message)); }
    /// A message of LogType::Assert (a broken assumption), taken literally.
    static void assertion(std::string_view message) {
        write(LogType::Assert, std::string(message));
    }

    /// A message of LogType::Log with its placeholders ({0}, {1}, ...) replaced by the arguments
    /// (formatMessage).
    template <class... Args>
    requires(sizeof...(Args) > 0) static void info(std::string_view format, const Args&... args) {
        write(LogType::Log, formatMessage(format, args...));
    }
    /// A message of LogType::Warning with its placeholders replaced (formatMessage).
    template <class... Args>
    requires(sizeof...(Args) > 0) static void warning(std::string_view format,
                                                      const Args&... args) {
        write(LogType::Warning, formatMessage(format, args...));
    }
    /// A message of LogType::Error with its placeholders replaced (formatMessage).
    template <class... Args>
    requires(sizeof...(Args) > 0) static void error(std::string_view format, const Args&... args) {
        write(LogType::Error, formatMessage(format, args...));
    }

    /// Logs a caught exception as LogType::Exception: "<type>: <message>", with the stack trace
    /// of the place it was thrown when it is an engine::Error, of the catch site otherwise.
    static void exception(const std::exception_ptr& error);

    /// Logs a message of any type; `stackTrace` empty means "capture one here".
    static void write(LogType type, std::string text, std::string stackTrace = {});

    /// Calls `callback` with every message from now on, on the main thread (messages of other
    /// threads when they are delivered).
    /// Main thread.
    static CallbackId addMessageReceived(Callback callback);
    /// The callback is no longer called; an unknown id does nothing. Main thread.
    static void removeMessageReceived(CallbackId id);

    /// Console sink: on by default. Messages below `minimum` importance are not printed
    /// (importance order: Log < Warning < Assert < Error < Exception).
    static void setConsoleEnabled(bool enabled);
    /// The console prints messages of `minimum` importance and above (Log, everything, by
    /// default); the callbacks still get every message.
    static void setConsoleMinimum(LogType minimum);
    /// Stack traces on the console (on by default): under the lines of errors and exceptions,
    /// and inside a message's text where it quotes a failure's full description. Off, each
    /// message is its text alone, without any "  at ..." line; the message-received callbacks
    /// (and so the log files) still get everything. Programs turn them off for people at a
    /// terminal and back on for --verbose.
    static void setConsoleStackTraces(bool errors);

    /// Names the calling thread as the main thread; the engine does this when it is created.
    static void setMainThread();
    /// Hands messages queued by other threads to the callbacks; main thread only.
    static void deliverPending();

    /// `format` with {0}, {1}, ... replaced by the arguments ({fmt}'s rules: "{0:.2f}" formats
    /// too). A malformed pattern, or one naming an argument that is not there, gives `format`
    /// unchanged: the message is kept rather than lost.
    template <class... Args>
    [[nodiscard]] static std::string formatMessage(std::string_view format, const Args&... args) {
        try {
            return fmt::format(fmt::runtime(format), args...);
        } catch (const fmt::format_error&) {
            // A malformed pattern is the caller's fault; keep the message rather than lose it.
            return std::string(format);
        }
    }
};

}  // namespace engine
