// UpdateAssetInfo: one entry of a resource list, a file of a version with its MD5.
#pragma once

#include <string>

#include "engine/data/JsonRecord.h"

namespace lframe {

/// A file of a version, as the resource list "VersionResList.json" names it.
struct UpdateAssetInfo {
    /// Path relative to the asset root, '/'-separated ("Bundle/ui.b", "File/BundleMap.json");
    /// the same path under a version's folder on the asset server.
    std::string filename;
    /// The file's MD5 as the publishing tools wrote it (32 hexadecimal digits); the list
    /// comparison treats it as plain text.
    std::string md5;

    ENGINE_JSON_FIELDS(UpdateAssetInfo, filename, md5)
};

}  // namespace lframe
