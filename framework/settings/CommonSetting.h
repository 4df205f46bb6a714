// CommonSetting: the settings file's common switches.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/data/JsonRecord.h"

namespace lframe {

/// Read through LSetting::Common().
struct CommonSetting {
    /// Name of the log folder inside the cache directory.
    std::string AppGameLogPath = "GameLog";
    /// Reference screen size of UI canvases and of input coordinates.
    glm::vec2 DevelopScreenSize{1920.0f, 1080.0f};
    /// Address of a login server; the framework itself never reads it.
    std::string LoginServerUrl;
    bool UseFrameGuard = true;
    /// When true the start-up creates the log recorder.
    bool UseRecordLog = true;

    ENGINE_JSON_FIELDS(CommonSetting, AppGameLogPath, DevelopScreenSize, LoginServerUrl,
                       UseFrameGuard, UseRecordLog)
};

}  // namespace lframe
