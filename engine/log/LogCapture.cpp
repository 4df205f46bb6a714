/*
 * Keeps a copy of each message the log delivers while the object lives, and answers queries by
 * scanning those copies by type and text. A message from another thread appears only once the main
 * thread has drained the log's queue.
 */
#include "engine/log/LogCapture.h"

#include <algorithm>

namespace engine {

// The callback holds `this`, so the object must stay at its address until the destructor
// unsubscribes it.
LogCapture::LogCapture()
    : id_(Log::addMessageReceived([this](const LogMessage& m) { messages_.push_back(m); })) {}

LogCapture::~LogCapture() {
    Log::removeMessageReceived(id_);
}

std::vector<std::string> LogCapture::texts(LogType type) const {
    std::vector<std::string> out;
    for (const auto& m : messages_)
        if (m.type == type) out.push_back(m.text);
    return out;
}

bool LogCapture::contains(LogType type, std::string_view text) const {
    return count(type, text) > 0;
}

// An empty fragment matches any message of the type.
bool LogCapture::containsFragment(LogType type, std::string_view fragment) const {
    return std::any_of(messages_.begin(), messages_.end(), [&](const LogMessage& m) {
        return m.type == type && m.text.find(fragment) != std::string::npos;
    });
}

int LogCapture::count(LogType type, std::string_view text) const {
    return static_cast<int>(
        std::count_if(messages_.begin(), messages_.end(),
                      [&](const LogMessage& m) { return m.type == type && m.text == text; }));
}

int LogCapture::count(LogType type) const {
    return static_cast<int>(std::count_if(messages_.begin(), messages_.end(),
                                          [&](const LogMessage& m) { return m.type == type; }));
}

}  // namespace engine
