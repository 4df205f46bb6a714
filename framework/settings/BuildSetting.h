// BuildSetting: the settings file's build switches, read by the authoring build pipeline only.
#pragma once

#include "engine/data/JsonRecord.h"
#include "settings/BuildCommand.h"

namespace lframe {

/// Read through LSetting::Build().
struct BuildSetting {
    bool IsCompressVersionZip = true;
    bool IsUploadAssetToFTP = true;
    bool IsBuildBundle = true;
    /// The command of the last build.
    BuildCommand BuildCommandSet;

    ENGINE_JSON_FIELDS(BuildSetting, IsCompressVersionZip, IsUploadAssetToFTP, IsBuildBundle,
                       BuildCommandSet)
};

}  // namespace lframe
