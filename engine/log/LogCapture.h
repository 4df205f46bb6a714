// Collects log messages while it lives; the tool tests use to check exact messages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

/// Records every message the log delivers on the main thread from construction to destruction.
///
/// \code
///   engine::LogCapture capture;
///   runTheThing();
///   EXPECT_TRUE(capture.contains(engine::LogType::Warning, "LFrame not Use"));
/// \endcode
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every message recorded so far, in order.
    [[nodiscard]] const std::vector<LogMessage>& messages() const noexcept { return messages_; }
    /// Texts of the messages of one type, in order.
    [[nodiscard]] std::vector<std::string> texts(LogType type) const;
    /// Whether a message of `type` has exactly `text`.
    [[nodiscard]] bool contains(LogType type, std::string_view text) const;
    /// Whether a message of `type` contains `fragment` anywhere in its text.
    [[nodiscard]] bool containsFragment(LogType type, std::string_view fragment) const;
    /// How many messages of `type` have exactly `text`.
    [[nodiscard]] int count(LogType type, std::string_view text) const;
    /// How many messages of `type` were recorded.
    [[nodiscard]] int count(LogType type) const;
    /// Forgets the messages recorded so far; recording goes on.
    void clear() { messages_.clear(); }

private:
    Log::CallbackId id_;
    std::vector<LogMessage> messages_;
};

}  // namespace engine
