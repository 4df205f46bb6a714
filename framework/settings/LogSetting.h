// LogSetting: the settings file's log recording limits.
#pragma once

#include "engine/data/JsonRecord.h"
#include "engine/log/Log.h"

namespace lframe {

/// Read through LSetting::Log().
struct LogSetting {
    /// Highest log type number that is recorded (error 0, assert 1, warning 2, info 3);
    /// exceptions are recorded whatever it says.
    engine::LogType FilterLogType_Write = engine::LogType::Warning;
    /// Seconds of unscaled game time between two timed writes of the log buffer.
    float WriteFileInterval = 10.0f;
    /// The buffer is written at once when it holds more than this x 1024 characters.
    float WriteFileLenth = 10.0f;

    ENGINE_JSON_FIELDS(LogSetting, FilterLogType_Write, WriteFileInterval, WriteFileLenth)
};

}  // namespace lframe
